#include "launcher/main_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "launcher/game_program.h"
#include "platform/ui/message_box.h"
#include "tests/launcher/launcher_fixture.h"

using Args = std::vector<std::string>;

namespace {

struct Selections {
    int resolution;  // 1..3
    int depth, language, card;
    bool colours256;
};

// Uses clicks rather than setters so that the form's own handlers run. The box is clicked only
// when its state differs, since a click toggles it.
void Select(Form1& form, const Selections& s) {
    QRadioButton* options[] = {form.Option1, form.Option2, form.Option3};
    options[s.resolution - 1]->click();
    form.Combo1->setCurrentIndex(s.depth);
    form.Combo3->setCurrentIndex(s.language);
    form.Combo2->setCurrentIndex(s.card);
    if (form.Check1->isChecked() != s.colours256) form.Check1->click();
}

Selections SelectionsOf(const Form1& form) {
    return {form.Option3->isChecked()   ? 3
            : form.Option2->isChecked() ? 2
                                        : 1,
            form.Combo1->currentIndex(), form.Combo3->currentIndex(), form.Combo2->currentIndex(),
            form.Check1->isChecked()};
}

bool operator==(const Selections& a, const Selections& b) {
    return a.resolution == b.resolution && a.depth == b.depth && a.language == b.language &&
           a.card == b.card && a.colours256 == b.colours256;
}

void PrintTo(const Selections& s, std::ostream* os) {
    *os << "{res " << s.resolution << ", depth " << s.depth << ", lang " << s.language << ", card " << s.card
        << ", 256 " << s.colours256 << "}";
}

// The untouched form: first resolution, index 0 in every list, box clear.
const Selections kDefaults{1, 0, 0, 0, false};

}  // namespace

using MainForm = LauncherTest;

TEST_F(MainForm, StartRecordsTheCommandLineAndSavesThePreset) {
    InstallGame();
    Form1 form(*launcher);
    form.Option2->click();
    form.Combo1->setCurrentIndex(1);
    form.Combo3->setCurrentIndex(2);
    form.Check1->click();
    form.Command1->click();

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(GameCommandHead(launcher->arguments()).text(),
              "rizodo.exe -d oito -d hires -d dep2 -d deu -d leve");
    testing_support::RecordedRun run = WaitForGame();
    EXPECT_EQ(run.args,
              (Args{"rizodo.exe", "-d", "oito", "-d", "hires", "-d", "dep2", "-d", "deu", "-d", "leve"}));
    EXPECT_EQ(run.cwd, std::filesystem::canonical(dir.path()).string());
    // The preset's lines are resolution, language, card, depth and box. Here that is 2 for the
    // second option, language 2, card 0, depth 1, and 1 for the checked box.
    EXPECT_EQ(Read("Preset.INI"), "2\r\n2\r\n0\r\n1\r\n1\r\n");
}

// Untouched, the form starts the game in 640 x 480 with every first entry
// and no palette argument.
TEST_F(MainForm, StartWithTheDefaults) {
    InstallGame();
    Form1 form(*launcher);
    form.Command1->click();
    testing_support::RecordedRun run = WaitForGame();
    EXPECT_EQ(run.args, (Args{"rizodo.exe", "-d", "seis", "-d", "hires", "-d", "dep1", "-d", "eng"}));
    EXPECT_EQ(Read("Preset.INI"), "1\r\n0\r\n0\r\n0\r\n0\r\n");
}

// The old-card entry contributes a single blank: two blanks in a row in the
// line, no empty argument for the game.
TEST_F(MainForm, OldCardFromThePresetLeavesADoubleBlank) {
    InstallGame();
    Write("Preset.INI", "3\r\n1\r\n1\r\n0\r\n0\r\n");
    Form1 form(*launcher);
    form.Command1->click();
    // The preset gives the third resolution, language 1, card 1 (which adds no option) and depth
    // 0.
    EXPECT_EQ(GameCommandHead(launcher->arguments()).text(), "rizodo.exe -d mil  -d dep1 -d bra");
    testing_support::RecordedRun run = WaitForGame();
    EXPECT_EQ(run.args, (Args{"rizodo.exe", "-d", "mil", "-d", "dep1", "-d", "bra"}));
}

TEST_F(MainForm, LoadAfterSaveRestoresEveryControl) {
    const Selections cases[] = {
        {2, 1, 2, 0, true}, {3, 0, 1, 2, false}, {1, 1, 0, 1, true}, {3, 1, 2, 2, true}, {1, 0, 0, 0, false},
    };
    for (const Selections& s : cases) {
        {
            Form1 saver(*launcher);
            Select(saver, s);
            saver.Command7->click();  // the form's own Save
        }
        Launcher fresh(dir.path(), [] {});
        Form1 loaded(fresh);
        EXPECT_EQ(SelectionsOf(loaded), s);
        EXPECT_EQ(fresh.arguments().resolution, ResolutionArgument(s.resolution));
    }
}

TEST_F(MainForm, MissingOrMalformedPresetLeavesTheDefaults) {
    const char* presets[] = {
        nullptr, "", "\r\n", "garbage\r\n", "0\r\n-2\r\n0\r\n0\r\n1\r\n", "9\r\n3\r\n", "\"two\"\r\n1\r\n"};
    for (const char* bytes : presets) {
        std::filesystem::remove(dir.path() / "Preset.INI");
        if (bytes) Write("Preset.INI", bytes);
        Launcher fresh(dir.path(), [] {});
        Form1 form(fresh);
        EXPECT_EQ(SelectionsOf(form), kDefaults) << (bytes ? bytes : "(no file)");
        EXPECT_EQ(fresh.arguments().resolution, "-d seis");
    }
}

// Values before the first error stay applied, the rest keep their state.
TEST_F(MainForm, APartialPresetAppliesWhatWasRead) {
    struct Case {
        const char* bytes;
        Selections expected;
    } cases[] = {
        {"3\r\n1\r\n7\r\n1\r\n1\r\n", {3, 0, 1, 0, false}},   // card index outside the list
        {"2\r\n2\r\n", {2, 0, 2, 0, false}},                  // file ends early
        {"5\r\n2\r\n2\r\n1\r\n1\r\n", {1, 1, 2, 2, true}},    // unknown resolution is skipped
        {"2\r\n1\r\n1\r\n1.4\r\n1\r\n", {2, 1, 1, 1, true}},  // an index is rounded
        {"2\r\n1\r\n-1\r\n", {2, 0, 1, -1, false}},           // -1 clears a list
    };
    // In the third case, 5 is skipped as a resolution, so the first option stays. The next four
    // lines give language 2, card 2, depth 1 and the checked box.
    for (const Case& c : cases) {
        Write("Preset.INI", c.bytes);
        Form1 form(*launcher);
        EXPECT_EQ(SelectionsOf(form), c.expected) << c.bytes;
    }
}

TEST_F(MainForm, OnlyOneChecksTheBox) {
    // Each of these fifth-line values clears the box that was checked just before the load.
    for (const char* line5 : {"0", "2", "-1", "1.5"}) {
        Write("Preset.INI", std::string("1\r\n0\r\n0\r\n0\r\n") + line5 + "\r\n");
        Form1 form(*launcher);
        form.Check1->setChecked(true);
        form.Command8->click();  // the form's own Load
        EXPECT_FALSE(form.Check1->isChecked()) << line5;
    }
}

// A load that fails half-way must not keep the file from being saved later.
TEST_F(MainForm, SaveWorksAfterAFailedLoad) {
    // Line two is not a number, so the load stops after choosing the second resolution.
    Write("Preset.INI", "2\r\nbroken\r\n");
    Form1 form(*launcher);
    EXPECT_TRUE(form.Option2->isChecked());
    form.Combo3->setCurrentIndex(1);
    form.Command7->click();
    // The save writes the whole current state, including language 1 from the combo box set after
    // the failed load.
    EXPECT_EQ(Read("Preset.INI"), "2\r\n1\r\n0\r\n0\r\n0\r\n");
}

TEST_F(MainForm, ExitNeitherSavesNorStarts) {
    InstallGame();
    Form1 form(*launcher);
    form.Option3->click();
    form.Command2->click();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(launcher->gamePid(), 0);
    EXPECT_FALSE(Exists("Preset.INI"));
    EXPECT_FALSE(Exists("record_args.out"));
}

// A failed save does not stop the start.
TEST_F(MainForm, StartsEvenWhenThePresetCannotBeSaved) {
    InstallGame();
    // A folder named Preset.INI makes the save fail. The nine arguments expected are those of the
    // default start.
    std::filesystem::create_directory(dir.path() / "Preset.INI");
    Form1 form(*launcher);
    form.Command1->click();
    EXPECT_EQ(WaitForGame().args.size(), 9u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Preset.INI"));
}

TEST_F(MainForm, AMissingGameIsReportedAndTheLauncherEnds) {
    std::vector<plat::MessageBoxRequest> boxes;
    plat::ScopedMessageBoxAnswerer answer([&](const plat::MessageBoxRequest& r) {
        boxes.push_back(r);
        return plat::IDOK;
    });
    Form1 form(*launcher);
    form.Command1->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Run-time error '53':\n\nFile not found"));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(launcher->gamePid(), 0);
    // The preset is written even though the game is missing.
    EXPECT_TRUE(Exists("Preset.INI"));
}

// The game is looked for in the working folder only: "rizodo.exe" first,
// then "rizodo"; a file that cannot be run does not count.
TEST_F(MainForm, FindsTheGameUnderEitherName) {
    EXPECT_TRUE(FindGameProgram(dir.path()).empty());
    // A file with the right name that cannot be run is not taken as the game.
    Write("rizodo.exe", "MZ not for this system\n");
    EXPECT_TRUE(FindGameProgram(dir.path()).empty());
    InstallGame("rizodo");
    EXPECT_EQ(FindGameProgram(dir.path()), dir.path() / "rizodo");

    Form1 form(*launcher);
    form.Command1->click();
    testing_support::RecordedRun run = WaitForGame();
    ASSERT_FALSE(run.args.empty());
    // The game is started under the name it was found by.
    EXPECT_EQ(run.args[0], "rizodo");

    std::filesystem::remove(dir.path() / "rizodo.exe");
    InstallGame("rizodo.exe");
    // Once rizodo.exe can be run, it is chosen over rizodo.
    EXPECT_EQ(FindGameProgram(dir.path()), dir.path() / "rizodo.exe");
}
