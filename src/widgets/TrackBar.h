#pragma once
// Stands for the original platform's track bar: Min, Max, Position and an
// OnChange event that runs inside the setting that caused it.
//
// Its range rules differ from QSlider's: a Max below Min (or a Min above
// Max) is ignored instead of dragging the other end along, and Position is
// kept inside the range, also when the range shrinks under it.
//
// A handler's exception: SetMin, SetMax and SetPosition call OnChange
// themselves and let its exception through to their caller, as the
// original's setters do. QSlider's own setters (setValue, setRange, ...),
// like a move by mouse or keyboard, reach OnChange through valueChanged
// instead, and there an exception goes to the error display, as from any
// event handler. The program sets the track bar through the first kind.

#include "Events.h"

#include <QSlider>

class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* Parent = nullptr);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    void SetMin(int Value);
    void SetMax(int Value);
    void SetPosition(int Value);
    int PageSize() const { return pageStep(); }
    void SetPageSize(int Value) { setPageStep(Value > 0 ? Value : 1); }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Handler) { FOnChange = std::move(Handler); }

private:
    // Runs a range or position change made by the program; OnChange follows
    // directly, so that an exception reaches the caller as it would have.
    template <class F>
    void ChangeByProgram(F Change);
    void UserChanged();

    TNotifyEvent FOnChange;
    bool FChangingByProgram = false;
};
