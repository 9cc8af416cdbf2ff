#pragma once
// Stands for the original platform's track bar: Min, Max, Position and an
// OnChange event that runs inside the setting that caused it.
//
// Its range rules differ from QSlider's: a Max below Min (or a Min above
// Max) is ignored instead of dragging the other end along, and Position is
// kept inside the range, also when the range shrinks under it.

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
