/*
 * Builds the multiplayer window over the main form, fills it from IP.INI each time it is created,
 * and turns its buttons into game starts. Both starts go through PrepareNetworkStart, which saves
 * the preset and IP.INI, has the main form set the shared game arguments, and builds the command
 * head from them; the role's switches and the player's name follow. The Launcher then starts the
 * game and ends the launcher whether or not the start worked.
 */
#include "launcher/multiplayer_form.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "launcher/address_file.h"
#include "launcher/form_look.h"
#include "launcher/launcher.h"
#include "launcher/main_form.h"
#include "platform/ui/number_text.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"

using plat::PlaceInTwips;

namespace {

// A plain one-pixel box drawn in white through the WindowText colour; it lets mouse events
// through, so clicks land on the controls placed over it.
QFrame* WhiteRectangle(QWidget* parent, const char* name) {
    QFrame* shape = Named(new QFrame(parent), name);
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setLineWidth(1);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    shape->setPalette(palette);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    return shape;
}

}  // namespace

// With the main form as parent and the Dialog flag, this is a window of its own that the main form
// owns. Deleting on close makes the main form's QPointer go null, and ShowMultiplayer then builds
// a new form.
Form2::Form2(Form1& form1, Launcher& launcher) : QWidget(&form1), form1_(form1), launcher_(launcher) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed dialog window of the main form: no minimise or maximise box,
    // and, being owned by the main form, no task-bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Multiplayer "));
    ApplyFormLook(this);
    setFixedSize(plat::TwipsSize(7170, 6300));
    BuildControls();
    // Runs after BuildControls because it writes into the text boxes. Where the file gives no
    // item, the defaults set there ("Player1", "Player2", empty address parts) stay.
    LoadAddresses();
}

Form2::~Form2() = default;

void Form2::BuildControls() {
    // Shapes first, so that the controls inside them stay on top.
    Shape1 = WhiteRectangle(this, "Shape1");
    PlaceInTwips(Shape1, 3840, 600, 2895, 1095);
    Shape2 = WhiteRectangle(this, "Shape2");
    PlaceInTwips(Shape2, 3840, 1920, 2775, 2055);

    Label2 = Named(new QLabel(QStringLiteral("Server - Player name:"), this), "Label2");
    ApplyCaptionLook(Label2);
    PlaceInTwips(Label2, 3960, 720, 2055, 255);
    Text2 = Named(new plat::TextBox(this), "Text2");
    Text2->setTypingLimit(16);
    Text2->setText(QStringLiteral("Player1"));
    PlaceInTwips(Text2, 3960, 1080, 2535, 285);

    Label1 = Named(new QLabel(QStringLiteral("Client - Player name:"), this), "Label1");
    ApplyCaptionLook(Label1);
    PlaceInTwips(Label1, 3960, 2040, 2175, 255);
    Text1 = Named(new plat::TextBox(this), "Text1");
    Text1->setTypingLimit(16);
    Text1->setText(QStringLiteral("Player2"));
    PlaceInTwips(Text1, 3960, 2400, 2535, 285);

    Check1 = Named(new QCheckBox(QStringLiteral("Search for Server IP"), this), "Check1");
    ApplyCaptionLook(Check1);
    PlaceInTwips(Check1, 3960, 3000, 2055, 255);

    Text3 = Named(new plat::TextBox(this), "Text3");
    Text4 = Named(new plat::TextBox(this), "Text4");
    Text5 = Named(new plat::TextBox(this), "Text5");
    Text6 = Named(new plat::TextBox(this), "Text6");
    // The four address parts sit in one row, 600 twips apart and 495 wide, each taking at most
    // three typed characters.
    int x = 3960;
    for (plat::TextBox* part : {Text3, Text4, Text5, Text6}) {
        part->setTypingLimit(3);
        PlaceInTwips(part, x, 3480, 495, 285);
        x += 600;
    }
    for (plat::TextBox* box : {Text1, Text2, Text3, Text4, Text5, Text6}) ApplyFieldLook(box);

    Command5 = AddRowButton(this, QStringLiteral("&Server"), "Command5", 0);
    Command4 = AddRowButton(this, QStringLiteral("&Client"), "Command4", 1);
    Command1 = AddRowButton(this, QStringLiteral("E&xit"), "Command1", 2);
    Command2 = AddHiddenButton(this, QStringLiteral("Save"), "Command2");
    Command3 = AddHiddenButton(this, QStringLiteral("Load"), "Command3");

    connect(Command5, &QPushButton::clicked, this, [this] { ServerStart(); });
    connect(Command4, &QPushButton::clicked, this, [this] { ClientStart(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Exit(); });
    connect(Command2, &QPushButton::clicked, this, [this] { SaveAll(); });
    connect(Command3, &QPushButton::clicked, this, [this] { LoadAddresses(); });
}

// The preset is written first. A part that plat::Val rejects returns before IP.INI is touched, so
// the new preset is on disk while the old address file stays.
bool Form2::SaveAll() {
    if (!form1_.SavePreset()) return false;
    Addresses addresses;
    plat::TextBox* parts[] = {Text3, Text4, Text5, Text6};
    for (size_t i = 0; i < 4; ++i)
        if (!plat::Val(parts[i]->text().toStdString(), &addresses.parts[i])) return false;
    addresses.searchServer = Check1->isChecked();
    addresses.serverName = Text2->text();
    addresses.clientName = Text1->text();
    return SaveAddresses(launcher_.addressPath(), addresses);
}

void Form2::LoadAddresses() {
    // items.count is how many leading items were read before the first error. For example, a count
    // of 5 sets the four parts and the check box and leaves both names as they are.
    AddressItems items = ReadAddressItems(launcher_.addressPath());
    plat::TextBox* parts[] = {Text3, Text4, Text5, Text6};
    // The run time turned each number into text with a blank in front of a
    // number that is not negative, and the form trimmed it off again.
    for (int i = 0; i < 4 && i < items.count; ++i)
        parts[i]->setText(QString::fromStdString(plat::NumberToText(items.parts[static_cast<size_t>(i)])));
    if (items.count >= 5) Check1->setChecked(items.searchServer == 1);
    if (items.count >= 6) Text2->setText(items.serverName);
    if (items.count >= 7) Text1->setText(items.clientName);
}

// SaveAll runs first so the files match the form at start time. PrepareGameOptions must come
// before GameCommandHead, which reads the arguments it sets. The command becomes the head, the
// role's switches, " -pl", then the typed name.
GameCommand Form2::PrepareNetworkStart(const char* role, const QString& player) {
    // A failed save does not stop the start.
    SaveAll();
    form1_.PrepareGameOptions();
    GameCommand command = GameCommandHead(launcher_.arguments());
    command.AppendFixed(role);
    command.AppendFixed(" -pl");
    command.AppendTyped(player.toStdString());
    return command;
}

void Form2::ServerStart() {
    // The server passes both -sv and -cl and uses the server name box.
    launcher_.StartGameAndEnd(PrepareNetworkStart(" -tcp -sv -cl", Text2->text()), this);
}

void Form2::ClientStart() {
    GameCommand command = PrepareNetworkStart(" -tcp -cl", Text1->text());
    if (Check1->isChecked()) {
        // The address goes as typed, not as the numbers the file keeps.
        command.AppendFixed(" -ip ");
        command.AppendTyped(Text3->text().toStdString());
        command.AppendFixed(".");
        command.AppendTyped(Text4->text().toStdString());
        command.AppendFixed(".");
        command.AppendTyped(Text5->text().toStdString());
        command.AppendFixed(".");
        command.AppendTyped(Text6->text().toStdString());
    }
    launcher_.StartGameAndEnd(command, this);
}

void Form2::Exit() {
    // The main form is shown and brought to the front because it is the window that stays once
    // this one is gone.
    close();  // unloads the form (deleted once control returns to the event loop)
    form1_.show();
    form1_.raise();
    form1_.activateWindow();
}

void Form2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFormPicture(painter, rect());
}
