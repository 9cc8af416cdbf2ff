#include "TrackBar.h"

#include "ExceptionDisplay.h"

TTrackBar::TTrackBar(QWidget* Parent) : QSlider(Qt::Horizontal, Parent)
{
    setRange(0, 10);
    setValue(0);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::valueChanged, this, &TTrackBar::UserChanged);
}

template <class F>
void TTrackBar::ChangeByProgram(F Change)
{
    const int Before = value();
    FChangingByProgram = true;
    Change();
    FChangingByProgram = false;
    if (value() != Before && FOnChange)
        FOnChange(this);
}

void TTrackBar::SetMin(int Value)
{
    if (Value > maximum())
        return;
    ChangeByProgram([&] { setMinimum(Value); });
}

void TTrackBar::SetMax(int Value)
{
    if (Value < minimum())
        return;
    ChangeByProgram([&] { setMaximum(Value); });
}

void TTrackBar::SetPosition(int Value)
{
    ChangeByProgram([&] { setValue(Value); });
}

void TTrackBar::UserChanged()
{
    // A move by mouse or keyboard comes from the event loop, which carries
    // no exception: the handler's failure goes to the error display.
    if (!FChangingByProgram && FOnChange)
        RunEventHandler([&] { FOnChange(this); });
}
