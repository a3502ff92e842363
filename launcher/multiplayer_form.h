#pragma once
#include <QWidget>

#include "launcher/game_command.h"

class Form1;
class Launcher;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
namespace plat {
class TextBox;
}

// The multiplayer form: starts the game as network server or as client with
// the player's name and, on request, the server's address. It keeps names
// and address in IP.INI and takes the game options from the main form.
// Loading it (each time it is created) reads IP.INI; Exit unloads it.
class Form2 : public QWidget {
public:
    Form2(Form1& form1, Launcher& launcher);
    ~Form2() override;

    // Save all: the main form's preset, then the address file. An error in
    // the first leaves the second unwritten. Files on disk are only ever
    // replaced whole.
    bool SaveAll();
    // Load addresses: applies the items of IP.INI up to the first error.
    void LoadAddresses();

    QLabel* Label1;
    QLabel* Label2;
    QFrame* Shape1;  // white rectangle around the server name
    QFrame* Shape2;  // white rectangle around the client name and address
    plat::TextBox* Text1;
    plat::TextBox* Text2;
    plat::TextBox* Text3;
    plat::TextBox* Text4;
    plat::TextBox* Text5;
    plat::TextBox* Text6;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    // Saves, prepares the game options and starts the command line of a
    // network game: the role's switches, then the player's name.
    GameCommand PrepareNetworkStart(const char* role, const QString& player);
    void ServerStart();
    void ClientStart();
    void Exit();

    Form1& form1_;
    Launcher& launcher_;
};
