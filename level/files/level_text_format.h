#pragma once
// The number and name forms of the level text files (level source, prefab,
// compiler export, side file). Every byte the writers put into these files
// comes through here or through plain "%d"/"%x"/"%u", so the readers can
// rely on the same forms.
//
// Numbers never depend on the user's locale: reals are always written with
// a '.' as the decimal point.
//
// Names the user types (object, entity, action, file and property names,
// material keys, bookmarks, view set names) are written so that the record
// still reads back: see LevelNameText and its siblings below.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CVec3;

// The editor version the files carry ("// KELZIV V 5.33.01", "// Ziv (5.33.01)").
inline constexpr const char kLevelEditorVersion[] = "5.33.01";

// The word that stands for an empty name.
inline constexpr const char kLevelNoName[] = "ndef";

// Decimal places of the rounded forms.
inline constexpr int kRoundMillionths = 6;
inline constexpr int kRoundThousandths = 3;
inline constexpr int kRoundEightDecimals = 8;

// The files' rounding rule, for 3, 6 or 8 decimals (other counts give the
// value unchanged): i = value truncated toward zero; f = (value - i) x 10^n;
// r = f + 0.5 truncated when f > 0, else f - 0.5 truncated; i + r x 10^-n,
// held in single precision. So 1234.56 comes back as 1234.560059 when
// printed.
float RoundLevelValue(double value, int decimals);

// A real: CLex::FormatFloat ("%f", trailing zeros of the fraction dropped,
// the point too when no digit is left): 2.5 "2.5", -3 "-3", 0.125 "0.125".
std::string FormatLevelReal(double value);
// A rounded real: RoundLevelValue, then FormatLevelReal.
std::string FormatLevelRounded(double value, int decimals = kRoundMillionths);
// "%f" (six decimals, nothing dropped), with a '.' whatever the locale.
std::string FormatLevelFixed6(double value);
// "x y z": the three coordinates as reals, one blank between them.
std::string FormatLevelVector(const CVec3& v);
// "x y z": the three coordinates as rounded reals.
std::string FormatLevelRoundedVector(const CVec3& v, int decimals = kRoundMillionths);
// A bit string: CLex::LongToBin of the word (4, 8, 16 or 32 digits).
std::string FormatLevelBits(uint32_t word);
// A colour channel (0..255) as a percentage: c x 0.39215687 (the single-
// precision factor, product in double precision) written as "%d", then,
// when the fraction rounded to 8 decimals is not 0, ".%08d" of it:
// 0 "0", 128 "50.19607925", 255 "100.00000164".
std::string FormatLevelPercent(int channel);

// A real that a record keeps as a whole number (offsets, scroll values),
// truncated toward zero; 0 for one that is not finite or lies outside 32
// bits, as a damaged record may hold.
int32_t LevelWholeNumber(float value);

// --- Names.
// A name that stands as one token (or in a "// name" comment, or inside
// "<" ">"): every byte that would end the token or the line or disturb the
// record syntax becomes '_': control characters and blanks (0x00-0x20,
// 0x7F), '{', '}', '<', '>', and the second '/' of every "//". An empty or
// null text stays empty. Everything else (letters beyond ASCII included) is
// kept, so ordinary names are written unchanged.
std::string LevelNameText(const char* text);
// LevelNameText, with "ndef" for an empty or null text.
std::string LevelNameOrNoName(const char* text);
// A texture name: only control characters and blanks become '_'. Texture
// names come from WAD files, where '{' and '}' are ordinary characters
// (transparent textures), and stand only inside face lines.
std::string LevelTextureNameText(const char* text);
// LevelTextureNameText, with "ndef" for an empty or null text.
std::string LevelTextureNameOrNoName(const char* text);
// A text written between double quotes (view captions, view set names):
// control characters, '"', '{' and '}' become '_'; blanks are kept.
std::string LevelQuotedText(const char* text);
// A file path written between "<" and ">" (WAD entries): control
// characters, '<', '>', '{' and '}' become '_'; blanks and separators are
// kept.
std::string LevelPathText(const char* text);
// A file named between "<" and ">" in the level source (the level record's
// files, a model's or a sound's file): LevelPathText, so a name keeps its
// blanks; "ndef" for an empty or null text.
std::string LevelFileReferenceText(const char* text);
// A file named bare in the compiler export, where the compiler reads it as
// one token: as LevelNameText but blanks are kept and '"' becomes '_'; a
// name holding blanks is put between double quotes, which the compiler's
// tokenizer reads as one token. "ndef" for an empty or null text.
std::string LevelExportFileText(const char* text);
// The name in the "// name" comment of a record's opening line:
// LevelNameText. The readers take a whole number standing first in the
// comment for the record's number and pass over it, so a name that is a
// whole number is written after the record's number.
std::string LevelRecordNameText(int number, const char* name);

// The local date as the header's "// Created" line shows it ("%d.%m.%Y").
std::string LevelDateText(int64_t unixSeconds);

// True when a and b are equal without regard to ASCII case (null counts as
// ""), comparing at most limit characters.
bool LevelNamesEqual(const char* a, const char* b, size_t limit = SIZE_MAX);
// The lower-case ASCII form of text (the entity keywords).
std::string LevelLowerCase(std::string_view text);
