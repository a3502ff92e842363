/*
 * Checks how GameCommand builds the game's command line from fixed pieces, which split into
 * arguments at blanks, and typed text, which joins the argument before it whole. Also checks how
 * the GameArguments helpers turn the launcher's selections into "-d" options.
 */
#include "launcher/game_command.h"

#include <gtest/gtest.h>

#include "launcher/game_arguments.h"

using Args = std::vector<std::string>;

TEST(GameCommand, FixedBlanksSeparateTypedTextDoesNot) {
    GameCommand command;
    command.AppendFixed("rizodo.exe ");
    command.AppendFixed("-d seis");
    command.AppendFixed(" -pl");
    command.AppendTyped("John Doe; rm -rf ~");
    // The typed text, blanks and semicolon included, ends up inside the single argument that
    // starts with -pl.
    EXPECT_EQ(command.text(), "rizodo.exe -d seis -plJohn Doe; rm -rf ~");
    EXPECT_EQ(command.arguments(), (Args{"rizodo.exe", "-d", "seis", "-plJohn Doe; rm -rf ~"}));
}

TEST(GameCommand, EmptyPiecesAndRunsOfBlanks) {
    GameCommand command;
    command.AppendFixed("rizodo.exe ");
    command.AppendFixed("");
    command.AppendFixed(" ");
    command.AppendFixed(" -d dep1");
    command.AppendFixed(" -pl");
    command.AppendTyped("");
    EXPECT_EQ(command.text(), "rizodo.exe   -d dep1 -pl");
    // The text keeps all three blanks after the program name, but the argument list has no empty
    // entries.
    EXPECT_EQ(command.arguments(), (Args{"rizodo.exe", "-d", "dep1", "-pl"}));
}

TEST(GameArguments, ResolutionOptions) {
    EXPECT_EQ(ResolutionArgument(1), "-d seis");
    EXPECT_EQ(ResolutionArgument(2), "-d oito");
    EXPECT_EQ(ResolutionArgument(3), "-d mil");
    EXPECT_EQ(ResolutionArgument(0), "");
    EXPECT_EQ(ResolutionArgument(4), "");
}

TEST(GameArguments, PreparedFromTheSelections) {
    struct Case {
        int card, depth, language;
        bool colours256;
        const char* line;
    } cases[] = {
        {0, 1, 2, true, "rizodo.exe -d oito -d hires -d dep2 -d deu -d leve"},
        {1, 0, 0, false, "rizodo.exe -d oito  -d dep1 -d eng"},
        {2, 0, 1, false, "rizodo.exe -d oito -d w3d -d dep1 -d bra"},
    };
    for (const Case& c : cases) {
        GameArguments args;
        args.resolution = ResolutionArgument(2);
        PrepareGameOptions(args, c.card, c.depth, c.language, c.colours256);
        // In the second case card 1 adds no option, which leaves two blanks before "-d dep1".
        EXPECT_EQ(GameCommandHead(args).text(), c.line);
    }
}

// An index without an argument, and an unchecked box, leave the argument
// as it was.
TEST(GameArguments, UnlistedIndicesKeepTheArgument) {
    GameArguments args;
    PrepareGameOptions(args, -1, 2, 3, false);
    EXPECT_EQ(GameCommandHead(args).text(), "rizodo.exe ");
    PrepareGameOptions(args, 2, 1, 0, true);
    PrepareGameOptions(args, 5, -1, 7, false);
    // The first call adds nothing. The second call sets card, depth, language and box. The third
    // call, with every index unlisted and the box unchecked, leaves them as they were. The empty
    // resolution puts the head's trailing blank beside the card option's leading blank.
    EXPECT_EQ(GameCommandHead(args).text(), "rizodo.exe  -d w3d -d dep2 -d eng -d leve");
}
