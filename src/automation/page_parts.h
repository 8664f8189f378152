#pragma once
// The controls of the automation pages outside the editors: live values,
// the profile label, help buttons and the arrow lists.

#include "automation/editor_description.h"
#include "widgets/live_fields.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QWidget;

namespace lumivox {

struct AutomationFace;
class ListMaskEditor;

// The editor of editors built from description.
const ListMaskEditor& editorOf(std::span<ListMaskEditor* const> editors, const EditorDescription& description);

// A page's indoor and outdoor temperature fields into the face's live values.
void addTemperatureFields(AutomationFace& face, const TemperatureFields& indoor, const TemperatureFields& outdoor);

// "Alternatives Profil ist aktiv", bold, hidden until the profile says so.
QLabel* profileLabel(QWidget* page, const char* name, Box at);

// Places a live temperature group and tightens its rows to fit `at`.
void compactLiveGroup(QGroupBox* group, Box at);

// A narrow live temperature group: minimum, current and maximum side by
// side under small captions. names: group, minimum, current, maximum.
struct TemperatureRowNames {
    const char* group;
    const char* minimum;
    const char* current;
    const char* maximum;
};
TemperatureFields temperatureRowGroup(QWidget* page, const QString& caption, TemperatureRowNames names, Box at);

// A fuchsia "?" with the hint "Hilfe"; the help panel finds it by name.
QToolButton* helpButton(QWidget* parent, const QString& name);

// A small list box of the three arrows up, stop, down, all three rows in
// view, at stop; with the motor's name on a label under it (name + "_Label").
// The manual-control and the alarm lists.
// labelWidth: the room for the name, centred under the list.
struct ArrowList {
    QListWidget* list;
    QLabel* name;
};
ArrowList arrowListBox(QWidget* parent, const QString& name, int x, int y, int labelWidth);

// A column of captions and read-only live fields, top to bottom.
class LiveColumn {
public:
    LiveColumn(QWidget* page, Box at);
    void caption(const char* text);      // UTF-8, wraps
    QLineEdit* field(const char* name);
    void add(QWidget* widget, int height);

private:
    QWidget* page_;
    Box at_;
    int y_;
};

}  // namespace lumivox
