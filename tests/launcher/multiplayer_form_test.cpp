#include "launcher/multiplayer_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "launcher/main_form.h"
#include "platform/ui/text_box.h"
#include "tests/launcher/launcher_fixture.h"

using Args = std::vector<std::string>;

namespace {

const Args kHead = {"rizodo.exe", "-d", "seis", "-d", "hires", "-d", "dep1", "-d", "eng"};

Args Join(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Forgets forms that were closed (they go on the next turn of the event loop).
void LetClosedFormsGo() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class MultiplayerForm : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        form1 = std::make_unique<Form1>(*launcher);
        form1->show();
    }
    void TearDown() override { form1.reset(); }

    // Opens the form through the main form's Multiplayer button.
    Form2* Open() {
        form1->Command3->click();
        Form2* form = form1->multiplayerForm();
        EXPECT_NE(form, nullptr);
        return form;
    }

    std::unique_ptr<Form1> form1;
};

TEST_F(MultiplayerForm, WithoutAnAddressFileShowsTheDefaults) {
    Form2* form = Open();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form1->isVisible());
    EXPECT_EQ(form->Text2->text(), QStringLiteral("Player1"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("Player2"));
    for (plat::TextBox* part : {form->Text3, form->Text4, form->Text5, form->Text6})
        EXPECT_TRUE(part->text().isEmpty());
    EXPECT_FALSE(form->Check1->isChecked());
    EXPECT_FALSE(Exists("IP.INI"));
}

TEST_F(MultiplayerForm, ServerStartRecordsTheCommandLineAndSavesBothFiles) {
    InstallGame();
    Form2* form = Open();
    form->Command5->click();

    EXPECT_EQ(ends, 1);
    testing_support::RecordedRun run = WaitForGame();
    EXPECT_EQ(run.args, Join(kHead, {"-tcp", "-sv", "-cl", "-plPlayer1"}));
    EXPECT_EQ(Read("Preset.INI"), "1\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(Read("IP.INI"), "0\r\n0\r\n0\r\n0\r\n0\r\n\"Player1\"\r\n\"Player2\"\r\n");
}

// The game options come from the main form.
TEST_F(MultiplayerForm, ServerStartUsesTheMainFormsOptions) {
    InstallGame();
    form1->Option3->click();
    form1->Combo1->setCurrentIndex(1);
    form1->Combo3->setCurrentIndex(1);
    form1->Check1->click();
    Form2* form = Open();
    TypeInto(form->Text2, "Host");
    form->Command5->click();
    testing_support::RecordedRun run = WaitForGame();
    EXPECT_EQ(run.args, (Args{"rizodo.exe", "-d", "mil", "-d", "hires", "-d", "dep2", "-d", "bra", "-d",
                              "leve", "-tcp", "-sv", "-cl", "-plHost"}));
    EXPECT_EQ(Read("Preset.INI"), "3\r\n1\r\n0\r\n1\r\n1\r\n");
}

// The address goes into the command line as typed, into the file as the
// numbers its parts begin with.
TEST_F(MultiplayerForm, ClientStartWithAnAddress) {
    InstallGame();
    Form2* form = Open();
    TypeInto(form->Text1, "Guest");
    form->Check1->click();
    TypeInto(form->Text3, "192");
    TypeInto(form->Text4, "168");
    TypeInto(form->Text5, "1a");
    TypeInto(form->Text6, "");
    form->Command4->click();

    testing_support::RecordedRun run = WaitForGame();
    EXPECT_EQ(run.args, Join(kHead, {"-tcp", "-cl", "-plGuest", "-ip", "192.168.1a."}));
    EXPECT_EQ(Read("IP.INI"), "192\r\n168\r\n1\r\n0\r\n1\r\n\"Player1\"\r\n\"Guest\"\r\n");

    // The next load shows the numbers the file keeps.
    Launcher again(dir.path(), [] {});
    Form1 main(again);
    main.Command3->click();
    Form2* reloaded = main.multiplayerForm();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->Text3->text(), QStringLiteral("192"));
    EXPECT_EQ(reloaded->Text5->text(), QStringLiteral("1"));
    EXPECT_EQ(reloaded->Text6->text(), QStringLiteral("0"));
    EXPECT_TRUE(reloaded->Check1->isChecked());
    EXPECT_EQ(reloaded->Text1->text(), QStringLiteral("Guest"));
}

TEST_F(MultiplayerForm, WithoutTheSwitchNoAddressIsPassed) {
    InstallGame();
    Form2* form = Open();
    TypeInto(form->Text3, "10");
    TypeInto(form->Text4, "0");
    form->Command4->click();
    EXPECT_EQ(WaitForGame().args, Join(kHead, {"-tcp", "-cl", "-plPlayer2"}));
    EXPECT_EQ(Read("IP.INI"), "10\r\n0\r\n0\r\n0\r\n0\r\n\"Player1\"\r\n\"Player2\"\r\n");
}

// Empty names and parts are not checked: "-pl" alone, "-ip" with the dots.
TEST_F(MultiplayerForm, EmptyNameAndAddress) {
    InstallGame();
    Form2* form = Open();
    TypeInto(form->Text1, "");
    form->Check1->click();
    form->Command4->click();
    EXPECT_EQ(WaitForGame().args, Join(kHead, {"-tcp", "-cl", "-pl", "-ip", "..."}));
}

// Whatever the player types stays inside its one argument: blanks, ';',
// quotes and shell syntax reach the game as text and run nothing.
TEST_F(MultiplayerForm, TypedTextStaysOneArgument) {
    const char* names[] = {"John Doe", "a;b", "x; touch pwned", "$(touch pwned)", "'\"`|&"};
    for (const char* name : names) {
        std::filesystem::remove(dir.path() / "record_args.out");
        std::filesystem::remove(dir.path() / "rizodo.exe");
        InstallGame();
        Launcher local(dir.path(), [] {});
        Form1 main(local);
        main.Command3->click();
        Form2* form = main.multiplayerForm();
        ASSERT_NE(form, nullptr);
        TypeInto(form->Text2, QString::fromUtf8(name));
        form->Command5->click();
        testing_support::RecordedRun run = WaitForGame(local);
        EXPECT_EQ(run.args, Join(kHead, {"-tcp", "-sv", "-cl", std::string("-pl") + name})) << name;
    }
    EXPECT_FALSE(Exists("pwned"));
}

// A file as the launcher writes it loads and saves back unchanged.
TEST_F(MultiplayerForm, AddressFileRoundTripsByteForByte) {
    const char* files[] = {
        "10\r\n0\r\n7\r\n255\r\n1\r\n\"Server One\"\r\n\"Cli,ent\"\r\n",
        "0\r\n0\r\n0\r\n0\r\n0\r\n\"\"\r\n\"  x  \"\r\n",
        ".5\r\n-1\r\n9000000000\r\n1E+20\r\n0\r\n\"Jos\xE9\"\r\n\"M\xFCller \x80\"\r\n",
    };
    for (const char* bytes : files) {
        Write("IP.INI", bytes);
        Form2* form = Open();
        form->Command2->click();  // the form's own Save
        EXPECT_EQ(Read("IP.INI"), bytes);
        form->Command1->click();  // Exit
        LetClosedFormsGo();
    }
}

TEST_F(MultiplayerForm, LoadAppliesItemsUpToTheFirstError) {
    Write("IP.INI", "1\r\n2\r\n3\r\n4\r\n1\r\n");
    Form2* form = Open();
    EXPECT_EQ(form->Text6->text(), QStringLiteral("4"));
    EXPECT_TRUE(form->Check1->isChecked());
    EXPECT_EQ(form->Text2->text(), QStringLiteral("Player1"));
    form->Command1->click();
    LetClosedFormsGo();

    Write("IP.INI", "1\r\nfoo\r\n3\r\n4\r\n1\r\n\"a\"\r\n\"b\"\r\n");
    form = Open();
    EXPECT_EQ(form->Text3->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->Text4->text().isEmpty());
    EXPECT_FALSE(form->Check1->isChecked());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("Player2"));

    // The broken file is no obstacle to saving over it.
    form->Command2->click();
    EXPECT_EQ(Read("IP.INI"), "1\r\n0\r\n0\r\n0\r\n0\r\n\"Player1\"\r\n\"Player2\"\r\n");
}

// Exit does not save; it unloads the form, so the next showing reads the
// file again and what was typed is gone.
TEST_F(MultiplayerForm, ExitUnloadsWithoutSaving) {
    Write("IP.INI", "1\r\n2\r\n3\r\n4\r\n0\r\n\"S\"\r\n\"C\"\r\n");
    Form2* form = Open();
    TypeInto(form->Text2, "Typed");
    form->Command1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form1->isVisible());
    EXPECT_EQ(ends, 0);
    LetClosedFormsGo();
    EXPECT_EQ(form1->multiplayerForm(), nullptr);
    EXPECT_EQ(Read("IP.INI"), "1\r\n2\r\n3\r\n4\r\n0\r\n\"S\"\r\n\"C\"\r\n");
    EXPECT_FALSE(Exists("Preset.INI"));

    form = Open();
    EXPECT_EQ(form->Text2->text(), QStringLiteral("S"));
}

// Showing the form again while it is open does not load it a second time.
TEST_F(MultiplayerForm, ShowingAgainKeepsTheLoadedForm) {
    Form2* form = Open();
    TypeInto(form->Text2, "Kept");
    EXPECT_EQ(Open(), form);
    EXPECT_EQ(form->Text2->text(), QStringLiteral("Kept"));
}

// Names are limited to 16 typed characters, address parts to 3.
TEST_F(MultiplayerForm, TypingLimits) {
    Form2* form = Open();
    TypeInto(form->Text2, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(form->Text2->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    TypeInto(form->Text3, "1921");
    EXPECT_EQ(form->Text3->text(), QStringLiteral("192"));
}

// An error writing the preset leaves the address file unwritten, and the
// game starts all the same.
TEST_F(MultiplayerForm, APresetErrorSkipsTheAddressFile) {
    InstallGame();
    std::filesystem::create_directory(dir.path() / "Preset.INI");
    Form2* form = Open();
    form->Command5->click();
    EXPECT_EQ(WaitForGame().args, Join(kHead, {"-tcp", "-sv", "-cl", "-plPlayer1"}));
    EXPECT_FALSE(Exists("IP.INI"));
}
