#pragma once
// Calls back when one widget receives events of one type, without subclassing the widget.
#include <QEvent>
#include <QObject>

#include <functional>

namespace ledvora {

class EventWatcher : public QObject {
public:
    // Watches `watched` and lives as long as it does.
    EventWatcher(QObject* watched, QEvent::Type type, std::function<void(QEvent*)> call)
        : QObject(watched), type_(type), call_(std::move(call))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_) call_(event);
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> call_;
};

}  // namespace ledvora
