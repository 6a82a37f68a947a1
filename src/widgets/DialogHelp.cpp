#include "widgets/DialogHelp.h"

#include "widgets/HelpSystem.h"

#include <QDialog>
#include <QPushButton>

namespace kvor {

void InstallDialogHelp(QDialog& dialog, const DialogServices& services, QPushButton& helpButton,
                       int topic) {
    THelpSystem* help = services.Help;
    QObject::connect(&helpButton, &QPushButton::clicked, &dialog, [help, topic] {
        if (help != nullptr) {
            help->ShowTopic(topic);
        }
    });
    if (help != nullptr) {
        help->ConnectPopups(dialog);
    }
}

void MakeFixedHelpDialog(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace kvor
