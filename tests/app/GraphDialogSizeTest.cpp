#include "DialogBench.h"

#include <QScreen>

namespace {

// A graph dialog opens at 900/1024 of the screen's width and 700/768 (the confidence plot
// 720/768) of its height, centred; its controls fit that size on a 1024 x 768 screen, so the
// rule is never overridden there or on any larger screen.
TEST(GraphDialogs, OpenAtTheSizeOfTheScreenRuleCentred) {
    struct Case {
        DialogKind Kind;
        int HeightOf768;
    };
    const Case cases[] = {
        {DialogKind::Variance, 700},
        {DialogKind::SampleLines, 700},
        {DialogKind::PlotOptions, 720},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Case& c : cases) {
        DialogBench bench;
        const std::unique_ptr<QDialog> dialog = bench.Open(c.Kind);
        const std::string where = NameOf(c.Kind);
        const QSize needed = dialog->minimumSizeHint();
        EXPECT_LE(needed.width(), 1024 * 900 / 1024) << where;
        EXPECT_LE(needed.height(), 768 * c.HeightOf768 / 768) << where;
        const QSize rule(screen.width() * 900 / 1024, screen.height() * c.HeightOf768 / 768);
        EXPECT_EQ(dialog->size(), rule.expandedTo(needed)) << where;
        const QPoint centred = screen.topLeft() + QPoint((screen.width() - dialog->width()) / 2,
                                                         (screen.height() - dialog->height()) / 2);
        EXPECT_LE((dialog->pos() - centred).manhattanLength(), 1) << where;
    }
}

} // namespace
