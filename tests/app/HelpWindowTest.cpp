#include "DialogBench.h"

#include <QTextBrowser>

namespace {

QTextBrowser* HelpPage(kvor::THelpSystem& help) {
    QApplication::processEvents();
    auto* page = qobject_cast<QTextBrowser*>(help.HelpWindow());
    return page != nullptr && page->isVisible() ? page : nullptr;
}

// Keys reach the help window through the window system, where a blocked window drops them.
void Press(QWidget* window, Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
    QApplication::processEvents();
}

// Opened from a modal dialog, the help page navigates its links and closes with Escape while
// the dialog stays open, as a viewer outside the program would.
TEST(HelpWindow, WorksAndClosesWhileAnyModalDialogIsOpen) {
    struct Case {
        DialogKind Kind;
        const char* HelpButton;
        int LinkedTopic; // 0: the page has no link
    };
    const Case cases[] = {
        {DialogKind::Variance, "HelpButton", 0},       {DialogKind::SampleLines, "HelpButton", 0},
        {DialogKind::PlotOptions, "HelpButton", 1200}, {DialogKind::PlotPartition, "HelpB", 1260},
        {DialogKind::Details, "HelpButton", 0},        {DialogKind::Visualise, "HelpButton", 1100},
    };
    for (const Case& c : cases) {
        const std::string where = NameOf(c.Kind);
        DialogBench bench;
        const std::unique_ptr<QDialog> dialog = bench.Open(c.Kind);
        dialog->hide();
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeModalWidget(), dialog.get()) << where;

        dialog->findChild<QPushButton*>(c.HelpButton)->click();
        QTextBrowser* page = HelpPage(bench.Help);
        ASSERT_NE(page, nullptr) << where;
        if (c.LinkedTopic != 0) {
            const QString before = page->toHtml();
            Press(page, Qt::Key_Tab); // to the first link
            Press(page, Qt::Key_Return);
            page = HelpPage(bench.Help);
            ASSERT_NE(page, nullptr) << where;
            EXPECT_NE(page->toHtml(), before) << where << ": the link was followed";
            QTextBrowser linked;
            linked.setHtml(kvor::THelpSystem::TopicHtml(c.LinkedTopic));
            EXPECT_EQ(page->documentTitle(), linked.documentTitle()) << where;
        }
        Press(page, Qt::Key_Escape);
        EXPECT_EQ(HelpPage(bench.Help), nullptr) << where << ": Escape closes the help window";
        EXPECT_TRUE(dialog->isVisible()) << where;
        EXPECT_EQ(QApplication::activeModalWidget(), dialog.get()) << where;
    }
}

// A help page already open stays usable when a modal dialog opens after it.
TEST(HelpWindow, StaysUsableWhenAModalDialogOpensAfterIt) {
    DialogBench bench;
    bench.Help.ShowTopic(460);
    QTextBrowser* page = HelpPage(bench.Help);
    ASSERT_NE(page, nullptr);
    const std::unique_ptr<QDialog> dialog = bench.Open(DialogKind::Details);
    dialog->hide();
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QApplication::processEvents();
    const QString before = page->toHtml();
    Press(page, Qt::Key_Tab);
    Press(page, Qt::Key_Return);
    page = HelpPage(bench.Help);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->toHtml(), before);
    Press(page, Qt::Key_Escape);
    EXPECT_EQ(HelpPage(bench.Help), nullptr);
}

} // namespace
