#pragma once
// Options in the blank-separated option strings of the build settings (the
// compiler, build and engine options): switches ("-close") and key/value
// pairs ("-pal level.raw"). A token or key counts only as a whole word.

#include <string>

// The position of the token (compared without case) as a whole word, or -1.
int FindOptionToken(const std::string& text, const std::string& token);

// 1 when the key (compared with case), blanks and the value (without case)
// occur as whole words in that order; position and length then cover the
// key's start to the value's end.
int FindOptionPair(const std::string& text, const std::string& key, const std::string& value, int* position,
                   int* length);

// add 1: appends one blank and the token when it is absent (trailing blanks
// dropped first); add 0: removes every occurrence, trims the text and leaves
// single blanks between words. 1 when the text changed.
int EditOptionToken(std::string& text, int add, const std::string& token);
// The same for the key and the value, written with one blank between them.
int EditOptionPair(std::string& text, int add, const std::string& key, const std::string& value);
