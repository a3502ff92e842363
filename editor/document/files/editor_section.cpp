/*
 * Reads the editor blocks of a level source into the open document and its entities.
 * ParseEditorSection copies the text and recognises a braced or plain head with the lexer. It then
 * either keeps the whole text as the entity's free text or passes the lexer on to ReadBody.
 * ReadBody reads one line per item up to the closing brace and hands each line to the reader for
 * its kind, which picks the field by the line's position. Colours are given as percentages and
 * turned into bytes by PercentToByte.
 */
#include "editor/document/files/editor_section.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/document/level_loading.h"
#include "editor/document/map_properties.h"
#include "editor/document/ziv_doc.h"
#include "level/entities/entity_object.h"
#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/entities/sound_entity.h"
#include "level/entities/start_entity.h"
#include "level/files/level_line_scanner.h"
#include "level/imports/entity_keys.h"
#include "level/services/level_document.h"
#include "library/lex.h"

namespace {

// A file name of a body line: the angle brackets around it removed.
std::string FileNameOf(const char* line) {
    // Only the first word is used: "<a.wad>" gives a.wad, and a line with no word gives an empty
    // name.
    std::string name;
    LevelLineScanner s(line);
    const char* word;
    size_t length;
    if (!s.Word(word, length)) return name;
    name.assign(word, length);
    if (!name.empty() && name.front() == '<') name.erase(0, 1);
    if (!name.empty() && name.back() == '>') name.pop_back();
    return name;
}

// "ndef" stands for no name.
const char* NameOrNull(const std::string& name) {
    // The pointer points into name, so it is valid only while name lives; a temporary argument
    // lasts until the end of the calling statement.
    return name.empty() || name == "ndef" ? nullptr : name.c_str();
}

// A flags word: binary digits with a quote mark that is dropped.
uint32_t FlagsOf(const char* text) {
    // Only the first word is read: "1'01" passes the digits 101 to BinToLong, and a line with no
    // word gives 0.
    std::string digits;
    LevelLineScanner s(text);
    const char* word;
    size_t length;
    if (!s.Word(word, length)) return 0;
    for (size_t i = 0; i < length; ++i)
        if (word[i] != '\'') digits += word[i];
    return uint32_t(CLex::BinToLong(digits.c_str()));
}

// Empty when the line has no word, which NameOrNull then turns into null.
std::string FirstWord(const char* line) {
    LevelLineScanner s(line);
    const char* word;
    size_t length;
    return s.Word(word, length) ? std::string(word, length) : std::string();
}

// The text as a kept entity text: each line re-indented by its braces,
// four blanks a level.
std::string Reindented(const char* text, int length) {
    // Closing braces lower the level before a line is indented and opening braces raise it
    // afterwards, so a "}" lines up with its opener; the level never drops below 0. Leading blanks
    // are stripped, as are trailing blanks and carriage returns. For example, "a {", " b", "}"
    // gives "a {", "    b", "}".
    std::string out;
    int level = 0;
    const std::string all(text, size_t(length));
    size_t start = 0;
    // After a final newline, start equals the size, so one more empty line is emitted before the
    // break.
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        line.erase(0, first == std::string::npos ? line.size() : first);
        for (char c : line)
            if (c == '}' && level > 0) --level;
        if (!out.empty()) out += '\n';
        out.append(size_t(level) * 4, ' ');
        out += line;
        for (char c : line)
            if (c == '{') ++level;
        if (end == all.size()) break;
    }
    return out;
}

// One body line of the world's block (kind 0).
void WorldItem(CZIVDoc* doc, int item, const char* line, bool braced) {
    // item is the body line's position: 0 a WAD file (braced blocks only), 1 the palette, 2 the
    // nexus, 3 and 4 the sun's azimuth and elevation, 5 the main script, 6 to 9 the four fog
    // colours, 10 the sun colour and 11 the ambient colour. Later lines are ignored.
    LevelLineScanner s(line);
    float number = 0.0f;
    int32_t whole = 0;
    int rgb[3];
    switch (item) {
        case 0:
            if (braced && doc) doc->FindOrAddWadEntry(NameOrNull(FileNameOf(line)));
            break;
        case 1:
            if (doc) doc->SetLevelPalette(NameOrNull(FileNameOf(line)));
            break;
        case 2:
            if (s.Int(whole)) SetNexus(whole);
            break;
        case 3:
            if (s.Real(number)) SetSunAzimuth(number);
            break;
        case 4:
            if (s.Real(number)) SetSunElevation(number);
            break;
        case 5:
            if (doc) doc->SetMainScript(NameOrNull(FileNameOf(line)));
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            if (PercentToByte(line, &rgb[0], &rgb[1], &rgb[2])) SetFogColor(item - 6, rgb[0], rgb[1], rgb[2]);
            break;
        case 10:
            if (PercentToByte(line, &rgb[0], &rgb[1], &rgb[2])) SetSunColor(rgb[0], rgb[1], rgb[2]);
            break;
        case 11:
            if (PercentToByte(line, &rgb[0], &rgb[1], &rgb[2])) SetAmbientColor(rgb[0], rgb[1], rgb[2]);
            break;
        default:
            break;
    }
}

void LightItem(CLightEntity& light, int item, const char* line) {
    // Only the first line counts: three colour percentages, then an optional range and a flags
    // word that takes the rest of the line. When fewer than three percentages are read, nothing is
    // set.
    if (item != 0) return;
    LevelLineScanner s(line);
    float percent[3];
    for (float& p : percent)
        if (!s.Real(p)) return;
    light.SetColor(uint8_t(PercentToByte(percent[0])), uint8_t(PercentToByte(percent[1])),
                   uint8_t(PercentToByte(percent[2])));
    // The range starts at 300 before it is read.
    float range = 300.0f;
    s.Real(range);
    light.SetRange(range);
    s.SkipBlanks();
    if (!s.AtEnd()) light.lightFlags = FlagsOf(s.Position());
}

void SoundItem(CSoundEntity& sound, int item, const char* line) {
    LevelLineScanner s(line);
    switch (item) {
        case 0: {
            const std::string name = FileNameOf(line);
            if (NameOrNull(name)) AddResource(name.c_str());
            sound.SetFileName(name.c_str());
            break;
        }
        case 1:
            sound.soundFlags = FlagsOf(line);
            break;
        case 2:
            s.Int(sound.volume) && s.Int(sound.pitch) && s.Int(sound.time) && s.Int(sound.range);
            break;
        default:
            break;
    }
}

void ModelItem(CModelEntity& model, int item, const char* line, CVec3& modelScale) {
    LevelLineScanner s(line);
    switch (item) {
        case 0:
            s.Real(modelScale.x) && s.Real(modelScale.y) && s.Real(modelScale.z);
            break;
        case 1: {
            const std::string name = FileNameOf(line);
            if (NameOrNull(name)) AddResource(name.c_str());
            model.SetFileName(name.c_str());
            break;
        }
        case 2:
            model.SetEntityName(NameOrNull(FirstWord(line)));
            break;
        case 3:
            model.SetAction(NameOrNull(FirstWord(line)));
            break;
        case 4:
            for (float& skill : model.skills)
                if (!s.Real(skill)) break;
            break;
        case 5:
            model.modelFlags = FlagsOf(line);
            break;
        case 6:
            s.Real(model.ambient);
            break;
        case 7:
            s.Real(model.albedo);
            break;
        default:
            break;
    }
}

struct PathReading {
    int32_t nodeCount = 0;
    CVec3 first;
};

// False when a node line holds fewer than three numbers.
bool PathItem(CPathEntity& path, int item, const char* line, bool braced, PathReading& st, CVec3* position) {
    // Lines: 0 the name (clearing the old nodes), 1 the parameter, 2 the node count, then that
    // many node lines; lines after those are ignored. The first node is stored at the origin.
    LevelLineScanner s(line);
    if (item == 0) {
        path.ClearNodes();
        path.SetEntityName(NameOrNull(FirstWord(line)));
    } else if (item == 1) {
        s.Real(path.pathParameter);
    } else if (item == 2) {
        s.Int(st.nodeCount);
    } else if (item < 3 + st.nodeCount) {
        CVec3 p;
        if (!s.Real(p.x) || !s.Real(p.y) || !s.Real(p.z)) return false;
        if (item == 3) {
            st.first = p;
            path.AddNode(CVec3(0.0f, 0.0f, 0.0f));
            // Only a braced block moves the entity's position to the first node.
            if (braced && position) *position = p;
        } else {
            // In a plain block, a first node (10, 0, 0) and a next node (10, 5, 0) give d = (0, 5,
            // 0), which is stored as (-5, 0, 0).
            const CVec3 d(p.x - st.first.x, p.y - st.first.y, p.z - st.first.z);
            // The level source keeps its nodes turned a quarter.
            path.AddNode(braced ? d : CVec3(-d.y, d.x, d.z));
        }
    }
    return true;
}

// The body from the lexer's next line to its "}" line: 1, or 0 when the text
// ends first or a line cannot be read.
int ReadBody(CLex& lex, int kind, CLevelObj* entity, bool braced, CVec3* position) {
    // A cast that does not match leaves null, so a kind whose entity has another type reads up to
    // the brace and sets nothing.
    CZIVDoc* doc = ZivDocument();
    auto* light = dynamic_cast<CLightEntity*>(entity);
    auto* sound = dynamic_cast<CSoundEntity*>(entity);
    auto* model = dynamic_cast<CModelEntity*>(entity);
    auto* path = dynamic_cast<CPathEntity*>(entity);
    auto* start = dynamic_cast<CStartEntity*>(entity);
    CVec3 modelScale(1.0f, 1.0f, 1.0f);
    PathReading pathState;
    int result = 0;
    for (int item = 0;; ++item) {
        const char* line = NextLevelLine(lex);
        if (!line) break;
        // Only a line starting with "}" gives 1; when the lines run out first, the result stays 0.
        if (line[0] == '}') {
            result = 1;
            break;
        }
        if (kind == 0) {
            WorldItem(doc, item, line, braced);
        } else if (kind == 1 && start) {
            if (item == 0) start->SetEntityName(NameOrNull(FirstWord(line)));
        } else if (kind == 2 && light) {
            LightItem(*light, item, line);
        } else if (kind == 4 && sound) {
            SoundItem(*sound, item, line);
        } else if (kind == 5) {
            float number = 0.0f;
            if (item == 0 && LevelLineScanner(line).Real(number)) SetSunAzimuth(number);
            if (item == 1 && LevelLineScanner(line).Real(number)) SetSunElevation(number);
        } else if (kind == 6 && path) {
            // A node line with fewer than three numbers stops reading, and the result is 0.
            if (!PathItem(*path, item, line, braced, pathState, position)) break;
        } else if ((kind == 3 || kind == 7) && model) {
            ModelItem(*model, item, line, modelScale);
        }
    }
    // Runs whatever the result was: the model's current rotation goes back through
    // CBody::SetRotation, and its scale becomes the one read, or 1, 1, 1.
    if (model) {
        model->CBody::SetRotation(*model->GetRotation(), 0);
        model->entityScale = modelScale;
    }
    return result;
}

}  // namespace

int PercentToByte(float percent) {
    // Above 100 the colour is full: wrapping to the low byte would turn a
    // bright 101 into a dark 2.
    if (!(percent > 0.0f)) return 0;
    if (percent >= 100.0f) return 255;
    // For 50, the product in doubles is just under 127.5. Rounding to hundredths gives 127.5 and
    // ceil gives 128, so tiny binary errors in the product are not raised a whole step.
    const double product = std::round(double(percent) * 2.55 * 100.0) / 100.0;
    return int(std::ceil(product));
}

bool PercentToByte(const char* text, int* red, int* green, int* blue) {
    LevelLineScanner s(text);
    float v[3];
    for (float& x : v)
        if (!s.Real(x)) return false;
    *red = PercentToByte(v[0]);
    *green = PercentToByte(v[1]);
    *blue = PercentToByte(v[2]);
    return true;
}

int ParseEditorSection(int kind, const char* text, int length, CLevelObj* entity, int mode, CVec3* position,
                       CVec3*, CVec3*, CLevelReader*) {
    // An empty or missing text is reported as not understood.
    if (!text || length <= 0) return 0;
    if (mode == kLoadResource) return 1;
    // Every negative kind becomes -1, which keeps the text just as kinds above 7 do.
    if (kind < 0) kind = -1;
    // The copy gives the lexer its own buffer of exactly length bytes.
    const std::string copy(text, size_t(length));
    const bool keepText = kind > 7 || kind == -1;
    CLex lex(copy.data(), long(copy.size()));
    const char* first = NextLevelLine(lex);
    if (!first) return 0;
    bool braced = false;
    if (FirstWord(first) == "{") {
        const int openingLine = lex.getCurrLine();
        const char* second = NextLevelLine(lex);
        if (!second) return 0;
        // A second line that does not start with a digit marks a key/value record rather than a
        // numbered block; it is accepted for any kind.
        if (!std::isdigit(static_cast<unsigned char>(second[0]))) {
            if (kind == 0) {
                // A key/value record: only its WAD list counts.
                std::vector<std::string> wadNames;
                // The lexer goes back to the opening line so that ParseEntityKeys sees the whole
                // record.
                lex.setPosAtLine(openingLine);
                ParseEntityKeys(lex, nullptr, nullptr, nullptr, nullptr, &wadNames);
                if (CZIVDoc* doc = ZivDocument())
                    for (const std::string& name : wadNames) doc->FindOrAddWadEntry(name.c_str());
            } else if (kind == -1 && entity) {
                if (auto* plain = dynamic_cast<CEntityObj*>(entity))
                    plain->SetFreeText(Reindented(text, length).c_str());
            }
            return 1;
        }
        int32_t number = -1;
        // The number must equal the kind; a braced block of another kind is refused.
        if (!LevelLineScanner(second).Int(number) || number != kind) return 0;
        // Kinds other than 0, 5 and 6 have two more head lines, which are skipped.
        if (kind != 0 && kind != 5 && kind != 6)
            for (int i = 0; i < 2; ++i)
                if (!NextLevelLine(lex)) return 0;
        braced = true;
    } else {
        // The third word must begin with "{", as in "light 3 {"; the first two words are not
        // checked.
        LevelLineScanner s(first);
        const char* word;
        size_t wordLength;
        if (!s.Word(word, wordLength) || !s.Word(word, wordLength) || !s.Word(word, wordLength) ||
            word[0] != '{')
            return 0;
    }
    // Kinds that keep their text return 1 in both head forms, even when the entity is not a
    // CEntityObj and nothing is stored.
    if (keepText) {
        if (auto* plain = dynamic_cast<CEntityObj*>(entity))
            plain->SetFreeText(Reindented(text, length).c_str());
        return 1;
    }
    return ReadBody(lex, kind, entity, braced, position);
}
