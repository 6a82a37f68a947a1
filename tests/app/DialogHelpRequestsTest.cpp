#include "DialogBench.h"
#include "HelpRequests.h"
#include "MainWindowFixture.h"

#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>

#include <functional>

namespace {

using helpreq::F1Popup;
using helpreq::PopupOf;
using helpreq::RightClickOn;

const QStringList WhatsThisMenu{QStringLiteral("What's this?")};

struct Row {
    DialogKind Kind;
    const char* F1Control;
    const char* RightClicked;
    const char* SpinBox; // empty: the dialog has none
    std::function<void(QDialog&)> Prepare;
};

void ExpectHelpAsInTheMainWindow(kvor::THelpSystem& help, QWidget& window, const Row& row,
                                 const std::string& where) {
    auto* f1 = window.findChild<QWidget*>(row.F1Control);
    ASSERT_NE(f1, nullptr) << where << " " << row.F1Control;
    const QString f1Text = PopupOf(help, f1);
    ASSERT_FALSE(f1Text.isEmpty()) << where << " " << row.F1Control << " has a popup";
    EXPECT_EQ(F1Popup(help, f1), f1Text) << where << ": F1 on " << row.F1Control;

    auto* clicked = window.findChild<QWidget*>(row.RightClicked);
    ASSERT_NE(clicked, nullptr) << where << " " << row.RightClicked;
    const helpreq::RightClick click = RightClickOn(help, clicked);
    EXPECT_EQ(click.MenuItems, WhatsThisMenu) << where << ": right click on " << row.RightClicked;
    EXPECT_EQ(click.Popup, PopupOf(help, clicked)) << where << ": " << row.RightClicked;
    EXPECT_FALSE(click.Popup.isEmpty()) << where;

    if (*row.SpinBox != '\0') {
        auto* spin = window.findChild<QWidget*>(row.SpinBox);
        ASSERT_NE(spin, nullptr) << where << " " << row.SpinBox;
        ASSERT_TRUE(spin->isEnabled()) << where;
        const helpreq::RightClick onSpin = RightClickOn(help, spin);
        EXPECT_EQ(onSpin.MenuItems, WhatsThisMenu) << where << ": right click on " << row.SpinBox;
        EXPECT_EQ(onSpin.Popup, PopupOf(help, spin)) << where << ": " << row.SpinBox;
        EXPECT_FALSE(onSpin.Popup.isEmpty()) << where;
    }
    helpreq::ClosePopup(help);
}

// F1 shows the popup of the focused control and a right click offers "What's this?", on a spin
// box too, in every dialog as in the main window.
TEST(DialogHelp, F1AndRightClickAsInTheMainWindowInEveryDialog) {
    const auto parameterSpace = [](QDialog& d) {
        d.findChild<QRadioButton*>("PSRadioButton")->setChecked(true);
    };
    const Row rows[] = {
        {DialogKind::Variance, "BWCheckBox", "XLogCheckBox", "", {}},
        {DialogKind::SampleLines, "BWCheckBox", "TrueCheckBox", "DataSizeSpinEdit", parameterSpace},
        {DialogKind::PlotOptions, "BWCheckBox", "HeaderCheckBox", "DataSizeSpinEdit", {}},
        {DialogKind::PlotPartition, "AllRB", "DetailsButton", "", {}},
        {DialogKind::Details, "CopyButton", "PrintButton", "", {}},
        {DialogKind::Visualise, "SamplesComboBox", "CIStartButton", "CISpinEdit", {}},
    };
    for (const Row& row : rows) {
        DialogBench bench;
        const std::unique_ptr<QDialog> dialog = bench.Open(row.Kind);
        if (row.Prepare) {
            row.Prepare(*dialog);
            QApplication::processEvents();
        }
        ExpectHelpAsInTheMainWindow(bench.Help, *dialog, row, NameOf(row.Kind));
    }
}

TEST(DialogHelp, TheMainWindowItselfAnswersAlike) {
    MainWindowFixture f;
    const Row row{DialogKind::Variance, "ABeepCheckBox", "AStartButton", "ASizeSpinEdit", {}};
    ExpectHelpAsInTheMainWindow(f.Window->Help(), *f.Window, row, "main window");
}

} // namespace

namespace {

QWidget* OpenPopupOrMenu(kvor::THelpSystem& help) {
    QApplication::processEvents();
    if (QWidget* menu = QApplication::activePopupWidget()) {
        return menu;
    }
    QWidget* popup = help.Popup();
    return popup != nullptr && popup->isVisible() ? popup : nullptr;
}

// F1, right clicks and Escape in any order during a run leave no popup or menu behind and
// neither stop the run nor close the dialog (Escape beyond the last popup included).
TEST(DialogHelp, RequestsDuringARunLeaveNothingOpenAndTheRunGoesOn) {
    kvor::VisualiseSetup setup;
    setup.Design.Regression = kvor::RegressionType::Deming;
    setup.Design.XVariance = kvor::VarianceFunction{2, 0, 0, 0.05, 0, 2};
    setup.Design.YVariance = kvor::VarianceFunction{2, 0, 0, 0.05, 0, 2};
    setup.Design.ActualSlope = 1.05;
    setup.SuggestedIntervalsN = 5000;
    setup.SuggestedRegionN = 30;
    DialogBench bench;
    kvor::TKVORVisualise dialog(setup, {bench.Context, &bench.Help}, bench.Context.Output());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* samples = dialog.findChild<QComboBox*>("SamplesComboBox");
    samples->setCurrentIndex(samples->findText("1000"));
    QSignalSpy ended(&dialog, &kvor::TKVORVisualise::RunEnded);
    dialog.StartButtonClick(kvor::VisRunKind::Intervals);
    ASSERT_TRUE(dialog.RunInProgress());

    QWindow* window = dialog.windowHandle();
    const auto rightClick = [&](const char* name) {
        QWidget* control = dialog.findChild<QWidget*>(name);
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier,
                          control->mapTo(&dialog, control->rect().center()));
    };
    const auto key = [&](Qt::Key k) {
        QWidget* menu = QApplication::activePopupWidget();
        QTest::keyClick(menu != nullptr ? menu->windowHandle() : window, k);
    };
    rightClick("CIBeepCheckBox");
    EXPECT_NE(qobject_cast<QMenu*>(OpenPopupOrMenu(bench.Help)), nullptr) << "the menu";
    key(Qt::Key_F1);
    key(Qt::Key_Escape);
    EXPECT_EQ(OpenPopupOrMenu(bench.Help), nullptr);
    key(Qt::Key_F1);
    EXPECT_EQ(OpenPopupOrMenu(bench.Help), bench.Help.Popup()) << "the popup of the focus";
    rightClick("CRSpinEdit");
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_EQ(OpenPopupOrMenu(bench.Help), nullptr);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.RunInProgress());

    dialog.AbortButtonClick(kvor::VisRunKind::Intervals);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(60000));
}

} // namespace
