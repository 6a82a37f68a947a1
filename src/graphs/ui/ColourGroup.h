#pragma once

#include "graphs/GraphOptions.h"

#include <QGroupBox>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace kvor {

// One colour box of a graph dialog: its name, the name and caption of its label, its help id and
// the colour of the options it chooses.
struct ColourChoice {
    const char* Box;
    const char* Label;
    const char* Caption;
    int Help;
    RgbColour GraphOptions::*Colour;
};

// The background, graph and title boxes that the sampling-lines and variance-function plots
// start their colour groups with, under their help ids.
std::vector<ColourChoice> BackgroundGraphTitleChoices(int backgroundHelp, int graphHelp,
                                                      int titleHelp);

struct ColourGroupSpec {
    QString Name;
    QString Title;
    std::vector<ColourChoice> Choices;
    // Label and box pairs to a row.
    int Columns = 1;
    // The Black/White check box, in the cell after the last pair.
    QString BlackWhiteCaption = QStringLiteral("Black/&White");
    int BlackWhiteHelp = 0;
};

// The colour boxes of a graph dialog with their labels and the Black/White check box.
class TColourGroup final : public QGroupBox {
    Q_OBJECT

public:
    TColourGroup(QWidget* parent, ColourGroupSpec spec);

    // Shows the colours and the Black/White flag of the options, emitting nothing.
    void Load(const GraphOptions& options);
    // Label and box of every choice, as in black and white they are off.
    void EnableChoices(bool enabled);

    const ColourChoice& Choice(std::size_t i) const { return m_spec.Choices[i]; }
    QComboBox* Box(std::size_t i) const { return m_boxes[i]; }
    QLabel* Label(std::size_t i) const { return m_labels[i]; }
    QCheckBox* BlackWhite() const { return m_blackWhite; }

signals:
    // A box's colour was chosen.
    void Chosen(std::size_t choice, RgbColour colour);
    void BlackWhiteToggled(bool on);

private:
    ColourGroupSpec m_spec;
    std::vector<QComboBox*> m_boxes;
    std::vector<QLabel*> m_labels;
    QCheckBox* m_blackWhite;
};

} // namespace kvor
