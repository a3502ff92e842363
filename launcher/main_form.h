#pragma once
#include <QPointer>
#include <QWidget>

#include "launcher/preset_file.h"

class Form2;
class Launcher;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The launcher's main form: resolution, colour depth, language and the
// 256-colour option, kept as a preset; starts the game or opens the
// multiplayer form. Controls carry their names as object names.
class Form1 : public QWidget {
public:
    explicit Form1(Launcher& launcher, QWidget* parent = nullptr);
    ~Form1() override;

    // The selections as the preset file holds them.
    Preset CurrentPreset() const;
    // Save preset and Load preset. A failed save changes nothing on disk;
    // a failed load keeps what was applied up to the error.
    bool SavePreset();
    void LoadPreset();
    // Sets the video card, colour depth, language and palette arguments
    // from the selections (the resolution argument follows the options).
    void PrepareGameOptions();

    // The multiplayer form while it is loaded, else null.
    Form2* multiplayerForm() const;

    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QCheckBox* Check1;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QComboBox* Combo3;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command7;
    QPushButton* Command8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void FormLoad();
    void ChooseResolution(int option);
    void Start();
    void ShowMultiplayer();

    Launcher& launcher_;
    QPointer<Form2> form2_;
};
