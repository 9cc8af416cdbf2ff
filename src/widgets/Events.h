#pragma once
// The original platform's notify event: a handler that is told which
// control raised it.

#include <functional>

class QObject;

using TNotifyEvent = std::function<void(QObject* Sender)>;
