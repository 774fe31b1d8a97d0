#pragma once
// Lets a function see one widget's key presses before the widget does, without subclassing
// the widget; a press the function takes (returns true for) goes no further.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>

namespace ledvora {

class KeyFilter : public QObject {
public:
    // Watches `watched` and lives as long as it does.
    KeyFilter(QObject* watched, std::function<bool(QKeyEvent*)> take) : QObject(watched), take_(std::move(take))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && take_(static_cast<QKeyEvent*>(event))) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> take_;
};

}  // namespace ledvora
