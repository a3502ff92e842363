/*
 * Tests the object readers, which turn one object record of a level source into an entity's
 * key-value pairs. Each case feeds a reader the text after the type number through a Tokenizer. It
 * compares the pairs, dumped as "key=value" lines, and checks the token the reader left unread.
 * Further tests check the W050 warnings for long model file names, the cutting of joined values at
 * KeyValue::kMaxValue, and path point counts. A point count that does not fit the rest of the text
 * must raise a critical error.
 */
#include "compiler/core/source/object_readers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compiler/core/source/entity.h"
#include "compiler/core/run/options.h"
#include "compiler/core/common/tokenizer.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/source_test_support.h"

namespace {

using source_test::CleanLevelState;
using source_test::CriticalMessage;

// The entity's pairs as "key=value" lines.
std::string Pairs(const Entity& entity) {
    std::string text;
    // Lines follow the order in which the reader added the pairs. A repeated key, such as a path's
    // several origin pairs, gives one line per pair.
    for (const KeyValue& pair : entity.pairs) text += pair.key + "=" + pair.value + "\n";
    return text;
}

// Reads the object line (the text after the type number) with the reader;
// returns the pairs and leaves the next token of the text in *next.
std::string ReadWith(ObjectReader& reader, const std::string& text, std::string* next = nullptr) {
    Tokenizer tokenizer(text.data(), text.size());
    Entity entity;
    reader.Read(tokenizer, entity);
    // When no token is left, *next becomes "", so a case can tell a reader that ran out of text
    // from one that stopped on the closing "}".
    if (next) *next = tokenizer.GetToken(true) ? tokenizer.Token() : "";
    return Pairs(entity);
}

// Eight skills make the plain model record and twenty the extended one. The kind 7 reader picks
// "model" or "extended" from which of these counts it finds.
const char kSkills8[] = "0 1 2 3 4 5 6 7";
const char kSkills20[] = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20";

// A model's object line up to the action.
std::string ModelHead(const std::string& file, const std::string& action) {
    // The file name lands on the fourth line of the text and the action on the sixth; the W050
    // warnings below quote these line numbers.
    return "1 2 3\n90 0 0\n1 1 1\n" + file + "\nm_000\n" + action + "\n";
}

TEST(ObjectReaders, PairsOfEveryReader) {
    LogCapture log;
    struct Case {
        const char* name;
        std::unique_ptr<ObjectReader> reader;
        std::string text;
        std::string pairs;
        std::string next;  // the token the reader left
    };
    // The expected pairs show what the readers drop. An action of "ndef" gives no action pair. The
    // light's and sound's mangles are read but not stored. Trailing optional values (flags,
    // ambient, albedo, ent1, ent2) appear only when the text holds them before "}".
    Case cases[] = {
        {"level", std::make_unique<LevelObjectReader>(), "a.$$w\na.pcx\n{",
         "type=level\nwad=a.$$w\npalette=a.pcx\n", "{"},
        {"start", std::make_unique<StartObjectReader>(), "-32 16 24\n90 0 0\npos_000\n}",
         "type=start\norigin=-32 16 24\nmangle=90 0 0\nname=pos_000\n", "}"},
        {"light with flags", std::make_unique<LightObjectReader>(), "10 20 30 0 0 0 100 50 25 300 1\n}",
         "type=light\norigin=10 20 30\nbrightness=100 50 25 300\nflags=1\n", "}"},
        {"light without flags", std::make_unique<LightObjectReader>(), "10 20 30 0 0 0 100 50 25 300\n}",
         "type=light\norigin=10 20 30\nbrightness=100 50 25 300\n", "}"},
        {"model", std::make_unique<ModelObjectReader>(),
         ModelHead("tree.mdl", "ndef") + kSkills8 + "\n0000\n0\n}",
         "type=model\norigin=1 2 3\nmangle=90 0 0\nscale=1 1 1\nfile=tree.mdl\nname=m_000\n"
         "skills=0 1 2 3 4 5 6 7\nflags=0000\nambient=0\n",
         "}"},
        {"model with action, no ambient", std::make_unique<ModelObjectReader>(),
         ModelHead("tree.mdl", "grow") + kSkills8 + "\n0001\n}",
         "type=model\norigin=1 2 3\nmangle=90 0 0\nscale=1 1 1\nfile=tree.mdl\nname=m_000\naction=grow\n"
         "skills=0 1 2 3 4 5 6 7\nflags=0001\n",
         "}"},
        {"extended ending after its flags", std::make_unique<ExtendedObjectReader>(),
         ModelHead("statue.mdl", "wake") + kSkills20 + "\n00010001\n}",
         "type=extended\norigin=1 2 3\nmangle=90 0 0\nscale=1 1 1\nfile=statue.mdl\nname=m_000\naction=wake\n"
         "skills=1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\nflags=00010001\n",
         "}"},
        {"extended with every optional value", std::make_unique<ExtendedObjectReader>(),
         ModelHead("statue.mdl", "ndef") + kSkills20 + "\n0000\n12.5\n75\n3\n7\n}",
         "type=extended\norigin=1 2 3\nmangle=90 0 0\nscale=1 1 1\nfile=statue.mdl\nname=m_000\n"
         "skills=1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\nflags=0000\nambient=12.5\nalbedo=75\n"
         "ent1=3\nent2=7\n",
         "}"},
        {"kind 7 with eight skills", std::make_unique<SkillCountObjectReader>(),
         ModelHead("tree.mdl", "ndef") + kSkills8 + "\n0000\n5\n}",
         "type=model\norigin=1 2 3\nmangle=90 0 0\nscale=1 1 1\nfile=tree.mdl\nname=m_000\n"
         "skills=0 1 2 3 4 5 6 7\nflags=0000\nambient=5\n",
         "}"},
        {"kind 7 with twenty skills", std::make_unique<SkillCountObjectReader>(),
         ModelHead("statue.mdl", "wake") + kSkills20 + "\n0000\n5\n60\n}",
         "type=extended\norigin=1 2 3\nmangle=90 0 0\nscale=1 1 1\nfile=statue.mdl\nname=m_000\naction=wake\n"
         "skills=1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\nflags=0000\nambient=5\nalbedo=60\n",
         "}"},
        {"sound", std::make_unique<SoundObjectReader>(),
         "-128 -128 48\n90 0 0\nwind.wav\n0001\n50 0 1 2000\n}",
         "type=sound\norigin=-128 -128 48\nfile=wind.wav\nflags=0001\nvolume=50 0 1 2000\n", "}"},
        {"sun", std::make_unique<SunObjectReader>(), "325\n60\n}", "type=sun\nsun_azm=325\nsun_elv=60\n",
         "}"},
        {"path", std::make_unique<PathObjectReader>(), "path_000\n0.5\n2\n0 0 64\n128 0 64\n}",
         "type=path\nname=path_000\nambient=0.5\nrange=2\norigin=0 0 64\norigin=128 0 64\n", "}"},
        {"path without points", std::make_unique<PathObjectReader>(), "p\n0\n0\n}",
         "type=path\nname=p\nambient=0\nrange=0\n", "}"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string next;
        EXPECT_EQ(ReadWith(*c.reader, c.text, &next), c.pairs);
        EXPECT_EQ(next, c.next);
    }
    // None of these well-formed records may log anything.
    EXPECT_EQ(log.text(), "");
}

TEST(ObjectReaders, LongModelFileNamesAreWarnedAbout) {
    struct Case {
        bool extended;
        size_t length;
        const char* action;
        int warnings;
    };
    const Case cases[] = {
        // A model with an action keeps a name of up to 32 characters (in an
        // extended record), so 14 characters are no fault.
        {false, 14, "go", 0}, {false, 14, "ndef", 0}, {false, 32, "go", 0}, {false, 33, "ndef", 2},
        {false, 33, "go", 2}, {true, 32, "go", 0},    {true, 33, "go", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extended << " " << c.length << " " << c.action);
        LogCapture log;
        gOptions.quiet = true;  // printed whatever the options
        std::string file(c.length, 'f');
        std::string skills = c.extended ? kSkills20 : kSkills8;
        std::unique_ptr<ObjectReader> reader;
        if (c.extended)
            reader = std::make_unique<ExtendedObjectReader>();
        else
            reader = std::make_unique<ModelObjectReader>();
        ReadWith(*reader, ModelHead(file, c.action) + skills + "\n0000\n}");
        EXPECT_EQ(WarningCount, c.warnings);
        std::string warning = " \nWARNING W050: Model Filename too long: <" + file + ">, line 4!\n";
        std::string expected;
        for (int i = 0; i < c.warnings; ++i) expected += warning;
        if (c.warnings == 2)
            expected = warning + " \nWARNING W050: Model Filename too long: <" + file + ">, line 6!\n";
        EXPECT_EQ(log.text(), expected);
    }
}

TEST(ObjectReaders, JoinedValuesAreKeptWithinTheValueLimit) {
    LogCapture log;
    // Twenty skills of 100 characters: 2019 characters joined.
    std::string skills;
    // Each skill uses its own letter ('a' for the first, 'b' for the second, ...), so the point
    // where the join is cut shows in the compared prefix: 20 × 100 characters plus 19 spaces gives
    // 2019.
    for (int i = 0; i < 20; ++i) skills += (i ? " " : "") + std::string(100, static_cast<char>('a' + i));
    std::string text = ModelHead("m.mdl", "ndef") + skills + "\n0000\n}";
    Tokenizer tokens(text.data(), text.size());
    Entity entity;
    ExtendedObjectReader().Read(tokens, entity);
    std::string value = ValueForKey(entity, "skills");
    // The joined value is cut to exactly kMaxValue characters rather than refused or left whole.
    EXPECT_EQ(value.size(), KeyValue::kMaxValue);
    EXPECT_EQ(value, skills.substr(0, KeyValue::kMaxValue));
    // Flags still reading "0000" shows the reader consumed all twenty skill tokens, even though
    // their joined text was cut.
    EXPECT_STREQ(ValueForKey(entity, "flags"), "0000");
}

TEST(ObjectReaders, PathPointCountMustFitTheRestOfTheText) {
    LogCapture log;
    // The entity table, level image and detail lists are emptied before and after, since a
    // critical error may leave them half filled.
    CleanLevelState state;
    PathObjectReader reader;
    // Two points need at least "0 0 0\n0 0 0".
    EXPECT_EQ(CriticalMessage([&] { ReadWith(reader, "p\n0\n2\n0 0 0\n0 0 0"); }), "");
    EXPECT_EQ(CriticalMessage([&] { ReadWith(reader, "p\n0\n2147483647\n0 0 0\n}"); }),
              "Invalid path point count 2147483647, line 3");
    // A negative count reads no points.
    EXPECT_EQ(ReadWith(reader, "p\n0\n-5\n}"), "type=path\nname=p\nambient=0\nrange=-5\n");
}

}  // namespace
