#include "MainWindowFixture.h"
#include "app/AccuracyTab.h"
#include "app/PowerTab.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <map>

namespace {

// Where the columns of a tab lie.
std::map<QString, QRect> Columns(const MainWindowFixture& f, const QString& tab) {
    std::map<QString, QRect> at;
    for (const QString name : {"DataGroupBox", "RegressionGroupBox", "StartButton", "VFButton"}) {
        const QWidget* w = f.Find(tab + name);
        at[name] = QRect(w->mapTo(f.Window.get(), QPoint(0, 0)), w->size());
    }
    return at;
}

// A long source label changes no column of the window: the path is shortened in the middle
// and shown whole in its tooltip.
TEST(ImportLabels, ALongPathIsElidedAndTheColumnsKeepTheirWidth) {
    MainWindowFixture f;
    const QString path = "/home/a-user-with-a-long-name/measurements/method comparison 2024/"
                         "laboratory B/second series/all analysers/glucose_pairs_final.txt";
    auto* pages = f.Find<QTabWidget>("KVORPageControl");
    for (const QString tab : {"A", "P"}) {
        pages->setCurrentIndex(tab == "A" ? 0 : 1);
        QApplication::processEvents();
        const std::map<QString, QRect> before = Columns(f, tab);
        kvor::TStudyTab* study = tab == "A" ? static_cast<kvor::TStudyTab*>(f.Window->AccuracyTab())
                                            : static_cast<kvor::TStudyTab*>(f.Window->PowerTab());
        study->ImportCommitted("1000000 X, Y pairs available.  Read from file;", path, false);
        QApplication::processEvents();
        EXPECT_EQ(Columns(f, tab), before) << tab.toStdString();

        auto* label = f.Find<QLabel>(tab + "FileLabel2");
        EXPECT_EQ(label->text(), path);
        EXPECT_EQ(label->toolTip(), path);
        const QString shown = label->property("ShownText").toString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(path.left(4))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(path.right(4))) << shown.toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    }
}

} // namespace
