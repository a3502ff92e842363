#pragma once
// A cursor over one line of a level text file, reading its fields the way
// the file formats put them: reals, integers, hexadecimal numbers, words and
// single characters, each after the blanks before it. It stands in for the
// scanf formats of the line layouts, without their hazards: a word is copied
// into a fixed field only as far as the field holds (the rest of the word is
// passed over), numbers never overflow, and reals do not depend on the
// user's locale.
//
// Every read returns false and leaves the position where it was when the
// field is not there.

#include <cstddef>
#include <cstdint>

class CVec3;

class LevelLineScanner {
public:
    // The text ends at its zero byte; '\r' and '\n' count as blanks.
    explicit LevelLineScanner(const char* text) : pos_(text ? text : "") {}

    const char* Position() const { return pos_; }
    void SetPosition(const char* position) { pos_ = position; }

    // Passes blanks, tabs and line ends.
    void SkipBlanks();
    // True when only blanks are left.
    bool AtEnd();
    // The next character is c (blanks before it passed); it is consumed.
    bool Literal(char c);
    // The next character, whatever it is (blanks before it passed).
    bool Char(char& out);
    // A decimal real as scanf's "%f" takes it (sign, digits, point,
    // exponent). Values that are not finite in single precision fail.
    bool Real(float& out);
    // An optionally signed decimal integer; values beyond 32 bits are held
    // at the nearest limit.
    bool Int(int32_t& out);
    // Hexadecimal digits (an optional "0x" before them), modulo 2^32.
    bool Hex(uint32_t& out);
    // A word up to the next blank or line end: at most size - 1 characters
    // are copied and terminated; the whole word is consumed.
    bool Word(char* out, size_t size);
    // A word, consumed; its start and length.
    bool Word(const char*& start, size_t& length);
    // A word of binary digits, read as CLex::BinToLong reads it.
    bool Bits(uint32_t& out);
    // "(x y z)": three reals in parentheses, blanks allowed anywhere.
    bool Vector(CVec3& out);
    // How many words are left.
    int WordsLeft() const;

private:
    const char* pos_;
};

class CLex;

// The lexer's next line that holds more than blanks: CLex::getNextLine
// passes over empty lines of a text with '\n' line ends, but hands out the
// lone '\r' of an empty line of a CR-LF text, which the level readers pass
// over too. Null at the end.
char* NextLevelLine(CLex& lex);

// Copies at most size - 1 characters of text (length characters, or up to
// its zero byte for -1) and terminates the copy.
void CopyLevelField(char* out, size_t size, const char* text, long length = -1);
