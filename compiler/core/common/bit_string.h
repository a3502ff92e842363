#pragma once
// Flag words written as strings of the digits 0 and 1, as level files store
// them ("00000101").
#include <cstdint>
#include <string>

// Reads the text from its last character backwards: the last character is bit
// 0, "1" sets the bit of its position, "0" leaves it clear, and the first other
// character ends the value. Digits beyond the 32nd from the end are ignored. A
// null text gives 0.
int32_t BitStringToInt(const char* text);

// Writes the value as digits, most significant first: 32 digits when the value
// (unsigned) is 65536 or more, else 16 when any of bits 8-15 is set, else 8;
// then the terminator. out must hold 33 characters.
void IntToBitString(char* out, int32_t value);
std::string IntToBitString(int32_t value);
