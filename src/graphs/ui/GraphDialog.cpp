#include "graphs/ui/GraphDialog.h"

#include "graphs/ui/ColourBox.h"
#include "graphs/ui/ColourGroup.h"
#include "graphs/ui/GraphOutputContext.h"
#include "graphs/ui/GraphOutputGroup.h"
#include "graphs/ui/PictureLabel.h"
#include "widgets/BusyGuard.h"
#include "widgets/ControlFactory.h"
#include "widgets/HelpContext.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace kvor {

void SizeGraphDialog(QWidget& dialog, int heightOf768) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize rule(area.width() * 900 / 1024, area.height() * heightOf768 / 768);
    // On a screen too small for its controls the dialog is as large as they need, and it is
    // centred at the size it really has.
    dialog.resize(rule.expandedTo(dialog.minimumSizeHint()));
    dialog.move(area.left() + (area.width() - dialog.width()) / 2,
                area.top() + (area.height() - dialog.height()) / 2);
}

TGraphDialog::TGraphDialog(const GraphDialogServices& services, GraphOptions& options,
                           const QString& pictureName, QWidget* parent)
    : QDialog(parent), m_output(services.Output), m_options(options),
      m_picture(new TPictureLabel(this, pictureName)) {
    m_picture->setMinimumSize(200, 150);
}

TGraphDialog::~TGraphDialog() = default;

QLabel* TGraphDialog::PictureControl() const {
    return m_picture;
}

void TGraphDialog::UpdateGraph() {
    const BusyGuard busy(*this, {.FlushEvents = m_flushAfterRedraw});
    Display();
}

void TGraphDialog::ShowPicture() {
    const QSize size = m_picture->size();
    m_screen = RenderScreenPicture(*m_graph, size.width(), size.height());
    m_picture->setPixmap(QPixmap::fromImage(m_screen.Image));
}

void TGraphDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Display();
}

bool TGraphDialog::ColourShows(RgbColour GraphOptions::*colour) const {
    return colour != &GraphOptions::TitleColour || m_options.ShowTitle;
}

void TGraphDialog::ColourChosen(RgbColour GraphOptions::*colour, RgbColour chosen) {
    if (!HandlersActive()) {
        return;
    }
    m_options.*colour = chosen;
    if (ColourShows(colour)) {
        UpdateGraph();
    }
}

void TGraphDialog::TrueRelationshipClick(bool on) {
    if (!HandlersActive()) {
        return;
    }
    m_options.ShowTrue = on;
    if (m_options.ShowTrue) {
        m_options.TrueBeneath = !m_options.TrueBeneath;
    }
    UpdateGraph();
}

void TGraphDialog::BlackWhiteChanged() {
    m_colours->EnableChoices(!m_options.BlackWhite);
}

void TGraphDialog::PlaceBesidePicture(QLayout* panel) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_picture, 1);
    layout->addLayout(panel);
}

void TGraphDialog::PlacePanel(std::initializer_list<QWidget*> groups, QWidget* output,
                              QLayout* buttons) {
    auto* panel = new QVBoxLayout;
    for (QWidget* group : groups) {
        panel->addWidget(group);
        panel->addStretch(1);
    }
    panel->addWidget(output);
    panel->addLayout(buttons);
    PlaceBesidePicture(panel);
}

TColourGroup* TGraphDialog::AddColourGroup(QWidget* parent, ColourGroupSpec spec) {
    m_colours = new TColourGroup(parent, std::move(spec));
    connect(m_colours, &TColourGroup::Chosen, this, [this](std::size_t i, RgbColour colour) {
        ColourChosen(m_colours->Choice(i).Colour, colour);
    });
    connect(m_colours, &TColourGroup::BlackWhiteToggled, this, [this](bool on) {
        if (!HandlersActive()) {
            return;
        }
        m_options.BlackWhite = on;
        BlackWhiteChanged();
        UpdateGraph();
    });
    return m_colours;
}

TGraphOutputGroup* TGraphDialog::AddOutputGroup(const GraphOutputSpec& spec, QWidget* parent) {
    auto* group = new TGraphOutputGroup(*m_graph, m_output, spec, parent);
    group->Restored = [this] { update(); };
    return group;
}

QHBoxLayout* TGraphDialog::CloseHelpRow(QWidget* parent, const CloseHelpButtons& buttons, int topic,
                                        bool right) {
    using ControlFactory::Button;
    QPushButton* close = Button(parent, buttons.CloseName, buttons.CloseCaption, buttons.CloseHelp);
    QPushButton* help = Button(parent, buttons.HelpName, buttons.HelpCaption, buttons.HelpHelp);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this, topic] { emit HelpRequested(topic); });
    auto* row = new QHBoxLayout;
    if (right) {
        row->addStretch(1);
    }
    row->addWidget(close);
    row->addWidget(help);
    return row;
}

QComboBox* TGraphDialog::Choices(QWidget* parent, const QString& name, const QStringList& items,
                                 int help) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    SetHelpContext(box, help);
    return box;
}

QComboBox* TGraphDialog::AspectCombo(QWidget* parent, int help) {
    QStringList aspects;
    for (const int aspect : AspectChoices) {
        aspects << QString::number(aspect);
    }
    return Choices(parent, "AspectComboBox", aspects, help);
}

QComboBox* TGraphDialog::FontSizeCombo(QWidget* parent, int help) {
    QStringList sizes;
    for (const std::string& name : FontSizeOptionNames()) {
        sizes << QString::fromStdString(name);
    }
    return Choices(parent, "FontSizeComboBox", sizes, help);
}

QSpinBox* TGraphDialog::PointSizeSpin(QWidget* parent, int help) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName("DataSizeSpinEdit");
    spin->setRange(2, 6);
    if (auto* typing = spin->findChild<QLineEdit*>()) {
        typing->setReadOnly(true); // the arrows only
    }
    SetHelpContext(spin, help);
    return spin;
}

} // namespace kvor
