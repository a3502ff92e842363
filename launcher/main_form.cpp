#include "launcher/main_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "launcher/form_look.h"
#include "launcher/launcher.h"
#include "launcher/multiplayer_form.h"
#include "platform/ui/twips.h"

using plat::PlaceInTwips;

namespace {

// Assigning a number to a list index as the form run time did: rounded to
// the nearest integer (halves to even), -1 clears the selection, and
// anything outside the list is an error (false) that changes nothing.
bool SelectListIndex(QComboBox* list, double value) {
    double rounded = std::nearbyint(value);
    if (!(rounded >= -1) || rounded >= list->count()) return false;
    list->setCurrentIndex(static_cast<int>(rounded));
    return true;
}

}  // namespace

Form1::Form1(Launcher& launcher, QWidget* parent) : QWidget(parent), launcher_(launcher) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Strivon - Portiva"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ApplyFormLook(this);
    resize(plat::TwipsSize(7230, 6300));
    BuildControls();
    FormLoad();
}

Form1::~Form1() = default;

Form2* Form1::multiplayerForm() const {
    return form2_;
}

void Form1::BuildControls() {
    // The hidden video-card frame comes first, as the form was designed.
    Frame3 = Named(new QGroupBox(QStringLiteral("Video Card "), this), "Frame3");
    ApplyCaptionLook(Frame3);
    PlaceInTwips(Frame3, 120, 840, 2415, 1215);
    Combo2 = Named(new QComboBox(Frame3), "Combo2");
    Combo2->addItems({QStringLiteral("Good Card  (32 Mb - 64 Mb)"),
                      QStringLiteral("Old Card (8 Mb - 16 MB)  "),
                      QStringLiteral("Weak Card (Software Render)")});
    ApplyFieldLook(Combo2);
    PlaceInTwips(Combo2, 120, 360, 2175, 315);
    Frame3->hide();

    Frame1 = Named(new QGroupBox(QStringLiteral("Video Resolution "), this), "Frame1");
    ApplyCaptionLook(Frame1);
    PlaceInTwips(Frame1, 3600, 240, 3255, 1935);
    Option1 = Named(new QRadioButton(QStringLiteral("640 x 480"), Frame1), "Option1");
    Option2 = Named(new QRadioButton(QStringLiteral("800 x 600"), Frame1), "Option2");
    Option3 = Named(new QRadioButton(QStringLiteral("1024 x 768"), Frame1), "Option3");
    int y = 360;
    for (QRadioButton* option : {Option1, Option2, Option3}) {
        ApplyCaptionLook(option);
        PlaceInTwips(option, 360, y, 2415, 255);
        y += 360;
    }
    Option1->setChecked(true);

    Check1 = Named(new QCheckBox(QStringLiteral("256 Color Pannels"), this), "Check1");
    ApplyCaptionLook(Check1);
    PlaceInTwips(Check1, 3960, 1800, 1815, 255);

    Frame2 = Named(new QGroupBox(QStringLiteral("Graphics Options"), this), "Frame2");
    ApplyCaptionLook(Frame2);
    PlaceInTwips(Frame2, 3600, 2280, 3255, 855);
    Combo1 = Named(new QComboBox(Frame2), "Combo1");
    Combo1->addItems({QStringLiteral("16 Bits - Colors"), QStringLiteral("32 Bits - Colors")});
    ApplyFieldLook(Combo1);
    PlaceInTwips(Combo1, 360, 360, 2535, 315);

    Frame4 = Named(new QGroupBox(QStringLiteral("Language "), this), "Frame4");
    ApplyCaptionLook(Frame4);
    PlaceInTwips(Frame4, 3600, 3240, 3255, 975);
    Combo3 = Named(new QComboBox(Frame4), "Combo3");
    Combo3->addItems(
        {QStringLiteral("English"), QString::fromUtf8("Portugu\xC3\xAAs"), QStringLiteral("Deutsch")});
    ApplyFieldLook(Combo3);
    PlaceInTwips(Combo3, 360, 360, 2415, 315);

    Command1 = AddRowButton(this, QStringLiteral("&Start"), "Command1", 0);
    Command3 = AddRowButton(this, QStringLiteral("&Multiplayer"), "Command3", 1);
    Command2 = AddRowButton(this, QStringLiteral("E&xit"), "Command2", 2);
    Command7 = AddHiddenButton(this, QStringLiteral("Save"), "Command7");
    Command8 = AddHiddenButton(this, QStringLiteral("Load"), "Command8");

    int option = 1;
    for (QRadioButton* button : {Option1, Option2, Option3}) {
        connect(button, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on) ChooseResolution(option);
        });
        ++option;
    }
    connect(Command1, &QPushButton::clicked, this, [this] { Start(); });
    connect(Command3, &QPushButton::clicked, this, [this] { ShowMultiplayer(); });
    connect(Command2, &QPushButton::clicked, this, [this] { launcher_.End(); });
    connect(Command7, &QPushButton::clicked, this, [this] { SavePreset(); });
    connect(Command8, &QPushButton::clicked, this, [this] { LoadPreset(); });
}

void Form1::FormLoad() {
    Combo1->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    Combo3->setCurrentIndex(0);
    // The 640 x 480 option the form is built with counts as chosen, so that
    // the command line always carries the resolution the form shows.
    ChooseResolution(1);
    LoadPreset();
}

void Form1::ChooseResolution(int option) {
    launcher_.arguments().resolution = ResolutionArgument(option);
}

Preset Form1::CurrentPreset() const {
    Preset preset;
    preset.resolution = Option3->isChecked() ? 3 : Option2->isChecked() ? 2 : 1;
    preset.language = Combo3->currentIndex();
    preset.videoCard = Combo2->currentIndex();
    preset.colourDepth = Combo1->currentIndex();
    preset.colours256 = Check1->isChecked() ? 1 : 0;
    return preset;
}

bool Form1::SavePreset() {
    return ::SavePreset(launcher_.presetPath(), CurrentPreset());
}

void Form1::LoadPreset() {
    // Each value is applied as soon as it is read; the first error ends the
    // load and leaves the rest of the controls as they are.
    std::vector<double> items = ReadPresetItems(launcher_.presetPath());
    if (items.empty()) return;
    QRadioButton* options[] = {Option1, Option2, Option3};
    for (int option = 1; option <= 3; ++option) {
        if (items[0] == option) {
            ChooseResolution(option);
            options[option - 1]->setChecked(true);
        }
    }
    if (items.size() < 2 || !SelectListIndex(Combo3, items[1])) return;
    if (items.size() < 3 || !SelectListIndex(Combo2, items[2])) return;
    if (items.size() < 4 || !SelectListIndex(Combo1, items[3])) return;
    if (items.size() < 5) return;
    Check1->setChecked(items[4] == 1);
}

void Form1::PrepareGameOptions() {
    ::PrepareGameOptions(launcher_.arguments(), Combo2->currentIndex(), Combo1->currentIndex(),
                         Combo3->currentIndex(), Check1->isChecked());
}

void Form1::Start() {
    // A preset that cannot be saved does not stop the start.
    SavePreset();
    PrepareGameOptions();
    launcher_.StartGameAndEnd(GameCommandHead(launcher_.arguments()), this);
}

void Form1::ShowMultiplayer() {
    // A form that was closed is on its way out; showing the form again loads
    // a fresh one, which reads the address file anew.
    if (!form2_ || form2_->isHidden()) form2_ = new Form2(*this, launcher_);
    form2_->show();
    form2_->raise();
    form2_->activateWindow();
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFormPicture(painter, rect());
}
