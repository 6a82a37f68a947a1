#include "graphs/ui/ColourGroup.h"

#include "graphs/ui/ColourBox.h"
#include "widgets/ControlFactory.h"
#include "widgets/HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <utility>

namespace kvor {

std::vector<ColourChoice> BackgroundGraphTitleChoices(int backgroundHelp, int graphHelp,
                                                      int titleHelp) {
    return {
        {"BGColorBox", "BGColorLabel", "&BG:", backgroundHelp, &GraphOptions::BackgroundColour},
        {"GraphColorBox", "GraphColorLabel", "&Graph:", graphHelp, &GraphOptions::GraphColour},
        {"HeaderColorBox", "HeaderColorLabel", "T&itle:", titleHelp, &GraphOptions::TitleColour},
    };
}

TColourGroup::TColourGroup(QWidget* parent, ColourGroupSpec spec)
    : QGroupBox(spec.Title, parent), m_spec(std::move(spec)) {
    setObjectName(m_spec.Name);
    auto* layout = new QGridLayout(this);
    const int columns = m_spec.Columns;
    const int count = static_cast<int>(m_spec.Choices.size());
    for (int i = 0; i < count; ++i) {
        const ColourChoice& c = m_spec.Choices[static_cast<std::size_t>(i)];
        QComboBox* box = ColourBox(this, c.Box);
        QLabel* label = BuddyLabel(this, c.Label, c.Caption, box);
        SetHelpContext(box, c.Help);
        SetHelpContext(label, c.Help);
        layout->addWidget(label, i / columns, (i % columns) * 2);
        layout->addWidget(box, i / columns, (i % columns) * 2 + 1);
        m_boxes.push_back(box);
        m_labels.push_back(label);
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, i, box] { emit Chosen(static_cast<std::size_t>(i), SelectedColour(box)); });
    }
    m_blackWhite =
        ControlFactory::Check(this, "BWCheckBox", m_spec.BlackWhiteCaption, m_spec.BlackWhiteHelp);
    const int column = (count % columns) * 2;
    layout->addWidget(m_blackWhite, count / columns, column, 1, columns * 2 - column);
    connect(m_blackWhite, &QCheckBox::toggled, this, &TColourGroup::BlackWhiteToggled);
}

void TColourGroup::Load(const GraphOptions& options) {
    const QSignalBlocker quiet(this);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        SelectColour(m_boxes[i], options.*(m_spec.Choices[i].Colour));
    }
    m_blackWhite->setChecked(options.BlackWhite);
}

void TColourGroup::EnableChoices(bool enabled) {
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        m_labels[i]->setEnabled(enabled);
        m_boxes[i]->setEnabled(enabled);
    }
}

} // namespace kvor
