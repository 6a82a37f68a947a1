#pragma once

#include "widgets/DialogServices.h"
#include "widgets/HelpSystem.h"

#include <QObject>

class QDialog;
class QPushButton;

namespace kvor {

// The topics a dialog's HelpRequested signal asks for open in the help system, and its controls
// get their popups; nothing happens without a help system.
template <typename Dialog> void ServeHelp(Dialog& dialog, THelpSystem* help) {
    if (help == nullptr) {
        return;
    }
    QObject::connect(&dialog, &Dialog::HelpRequested, help,
                     [help](int topic) { help->ShowTopic(topic); });
    help->ConnectPopups(dialog);
}

// Help for one dialog: a "What's this?" menu on every control with a help id, F1 for the
// focused control, and the Help button opening the dialog's topic.
void InstallDialogHelp(QDialog& dialog, const DialogServices& services, QPushButton& helpButton,
                       int topic);

// A fixed-size dialog with the help button in its title bar.
void MakeFixedHelpDialog(QDialog& dialog);

} // namespace kvor
