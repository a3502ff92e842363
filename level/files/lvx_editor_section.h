#pragma once
// The editor section of a level source ("ziv {" ... "}"): the level palette,
// the WAD list, texture bookmarks and saved views. Sub-sections of other
// names are passed over by counting braces.

class CLex;
struct ReaderEditorSection;

// Reads the section from the lexer's next line on. Without a section the
// lexer goes back to where it was and out stays empty; otherwise the lexer
// stands after the section's closing line (or at the end of a text that
// cuts it off).
void ReadLvxEditorSection(CLex& lex, ReaderEditorSection& out);
