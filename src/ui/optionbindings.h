#pragma once
// Binds option controls to the fields of the options record: a change of the
// control writes its field at once; load() puts every field's value back
// into its control (signals blocked, so no handler runs). The fields outlive
// the bindings (they belong to AppState), so they are held by address. One
// option may be shown by controls on two panels: a change made in one is
// announced through FieldChanges and the others follow at once.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace tegulor::ui {

// Every change a bound control makes to a field, for the other controls
// bound to the same field.
class FieldChanges : public QObject {
    Q_OBJECT
public:
    static FieldChanges &instance();
Q_SIGNALS:
    void changed(const void *field, const QObject *source);
};

class OptionBindings : public QObject {
    Q_OBJECT
public:
    explicit OptionBindings(QObject *parent = nullptr) : QObject(parent) {}

    void bind(QAbstractButton *box, bool &field);    // check boxes, radio buttons
    void bind(QSpinBox *spin, int &field);
    void bind(QSpinBox *spin, double &field);        // integer spins of real-valued fields
    void bind(QDoubleSpinBox *spin, double &field);
    void bind(QComboBox *list, int &field);          // item index
    void bind(QAbstractSlider *bar, int &field);     // scroll bars, sliders
    // Line edits: the field follows every edit of the text.
    void bind(QLineEdit *edit, QString &field);

    // Every field back into its control.
    void load();
    int count() const { return static_cast<int>(m_loaders.size()); }

private:
    // Keeps the control's loader, runs it once and lets it follow changes
    // of the field made through other controls.
    void follow(const QObject *control, const void *field, std::function<void()> load);

    std::vector<std::function<void()>> m_loaders;
};

} // namespace tegulor::ui
