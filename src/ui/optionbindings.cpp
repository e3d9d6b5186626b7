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
    QPointer<W> guard(widget);
    return [guard, set]() {
        if (!guard)
            return;
        const QSignalBlocker blocker(guard.data());
        set(guard.data());
    };
}

} // namespace

void OptionBindings::bind(QAbstractButton *box, bool &field)
{
    bool *f = &field;
    connect(box, &QAbstractButton::toggled, this, [f](bool on) { *f = on; });
    m_loaders.push_back(loader(box, [f](QAbstractButton *w) { w->setChecked(*f); }));
    m_loaders.back()();
}

void OptionBindings::bind(QSpinBox *spin, int &field)
{
    int *f = &field;
    connect(spin, &QSpinBox::valueChanged, this, [f](int v) { *f = v; });
    m_loaders.push_back(loader(spin, [f](QSpinBox *w) { w->setValue(*f); }));
    m_loaders.back()();
}

void OptionBindings::bind(QSpinBox *spin, double &field)
{
    double *f = &field;
    connect(spin, &QSpinBox::valueChanged, this, [f](int v) { *f = v; });
    m_loaders.push_back(loader(spin, [f](QSpinBox *w) { w->setValue(Round(*f)); }));
    m_loaders.back()();
}

void OptionBindings::bind(QDoubleSpinBox *spin, double &field)
{
    double *f = &field;
    connect(spin, &QDoubleSpinBox::valueChanged, this, [f](double v) { *f = v; });
    m_loaders.push_back(loader(spin, [f](QDoubleSpinBox *w) { w->setValue(*f); }));
    m_loaders.back()();
}

void OptionBindings::bind(QComboBox *list, int &field)
{
    int *f = &field;
    connect(list, &QComboBox::currentIndexChanged, this, [f](int i) {
        if (i >= 0)
            *f = i;
    });
    m_loaders.push_back(loader(list, [f](QComboBox *w) {
        if (*f >= 0 && *f < w->count())
            w->setCurrentIndex(*f);
    }));
    m_loaders.back()();
}

void OptionBindings::bind(QAbstractSlider *bar, int &field)
{
    int *f = &field;
    connect(bar, &QAbstractSlider::valueChanged, this, [f](int v) { *f = v; });
    m_loaders.push_back(loader(bar, [f](QAbstractSlider *w) { w->setValue(*f); }));
    m_loaders.back()();
}

void OptionBindings::bind(QLineEdit *edit, QString &field)
{
    QString *f = &field;
    connect(edit, &QLineEdit::textChanged, this, [f](const QString &t) { *f = t; });
    m_loaders.push_back(loader(edit, [f](QLineEdit *w) {
        if (w->text() != *f)
            w->setText(*f);
    }));
    m_loaders.back()();
}

void OptionBindings::load()
{
    for (const auto &load : m_loaders)
        load();
}

} // namespace tegulor::ui
