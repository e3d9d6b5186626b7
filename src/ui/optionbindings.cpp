/*
 * Each bind connects a control's change signal to store, which writes the field and announces the
 * change through the FieldChanges singleton. Through follow it also registers a loader that writes
 * the field back into the control. A loader runs once at bind time, again on every load(), and
 * whenever a different control changes the same field address. Loaders block the control's
 * signals, so putting a value in neither writes the field back nor announces it again.
 */
#include "ui/optionbindings.h"

#include "core/rounding.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>

namespace tegulor::ui {

namespace {

// Runs set(widget) with the widget's signals blocked, if it still exists.
template <typename W, typename F>
std::function<void()> loader(W *widget, F set)
{
    // The QPointer makes a loader that is kept after its control was destroyed do nothing.
    QPointer<W> guard(widget);
    return [guard, set]() {
        if (!guard)
            return;
        const QSignalBlocker blocker(guard.data());
        set(guard.data());
    };
}

// Writes the field and tells the other controls of the same field.
template <typename T, typename V>
void store(T *field, const V &value, const QObject *source)
{
    *field = value;
    Q_EMIT FieldChanges::instance().changed(field, source);
}

} // namespace

FieldChanges &FieldChanges::instance()
{
    // A function-local static, created on first use and shared by every OptionBindings object.
    static FieldChanges changes;
    return changes;
}

void OptionBindings::follow(const QObject *control, const void *field, std::function<void()> load)
{
    connect(&FieldChanges::instance(), &FieldChanges::changed, this,
            [control, field, load](const void *changed, const QObject *source) {
                // Controls are matched by field address; the source check skips the control that
                // made the change, so it is not reloaded while being edited.
                if (changed == field && source != control)
                    load();
            });
    m_loaders.push_back(std::move(load));
    // The new loader runs at once, so the control shows the field's current value from the moment
    // it is bound.
    m_loaders.back()();
}

void OptionBindings::bind(QAbstractButton *box, bool &field)
{
    bool *f = &field;
    connect(box, &QAbstractButton::toggled, this, [f, box](bool on) { store(f, on, box); });
    follow(box, f, loader(box, [f](QAbstractButton *w) { w->setChecked(*f); }));
}

void OptionBindings::bind(QSpinBox *spin, int &field)
{
    int *f = &field;
    connect(spin, &QSpinBox::valueChanged, this, [f, spin](int v) { store(f, v, spin); });
    follow(spin, f, loader(spin, [f](QSpinBox *w) { w->setValue(*f); }));
}

void OptionBindings::bind(QSpinBox *spin, double &field)
{
    double *f = &field;
    connect(spin, &QSpinBox::valueChanged, this, [f, spin](int v) { store(f, double(v), spin); });
    // The real-valued field goes into the integer spin through Round; a change of the spin stores
    // its int back as a double.
    follow(spin, f, loader(spin, [f](QSpinBox *w) { w->setValue(Round(*f)); }));
}

void OptionBindings::bind(QDoubleSpinBox *spin, double &field)
{
    double *f = &field;
    connect(spin, &QDoubleSpinBox::valueChanged, this, [f, spin](double v) { store(f, v, spin); });
    follow(spin, f, loader(spin, [f](QDoubleSpinBox *w) { w->setValue(*f); }));
}

void OptionBindings::bind(QComboBox *list, int &field)
{
    int *f = &field;
    connect(list, &QComboBox::currentIndexChanged, this, [f, list](int i) {
        // Index -1, as after the list is cleared, is not stored, and the loader skips any index
        // outside the list.
        if (i >= 0)
            store(f, i, list);
    });
    follow(list, f, loader(list, [f](QComboBox *w) {
        if (*f >= 0 && *f < w->count())
            w->setCurrentIndex(*f);
    }));
}

void OptionBindings::bind(QAbstractSlider *bar, int &field)
{
    int *f = &field;
    connect(bar, &QAbstractSlider::valueChanged, this, [f, bar](int v) { store(f, v, bar); });
    follow(bar, f, loader(bar, [f](QAbstractSlider *w) { w->setValue(*f); }));
}

void OptionBindings::bind(QLineEdit *edit, QString &field)
{
    QString *f = &field;
    connect(edit, &QLineEdit::textChanged, this, [f, edit](const QString &t) { store(f, t, edit); });
    follow(edit, f, loader(edit, [f](QLineEdit *w) {
        // The text is set only when it differs, so an equal value does not reset the edit.
        if (w->text() != *f)
            w->setText(*f);
    }));
}

void OptionBindings::load()
{
    for (const auto &load : m_loaders)
        load();
}

} // namespace tegulor::ui
