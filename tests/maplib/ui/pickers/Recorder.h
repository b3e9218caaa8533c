// A parent window for pickers in tests.
#pragma once

#include "platform/gdi/Dc.h"

#include <QWidget>

#include <cstdint>
#include <vector>

// The picker's parent: keeps the window messages it receives.
class Recorder : public QWidget {
public:
    // Plain copies of the values, so they stay readable after the event object is gone.
    struct Message {
        std::uint32_t code;
        std::intptr_t wParam;
        std::intptr_t lParam;
    };
    std::vector<Message> messages;
    // Only the codes, in order of arrival, so that a test can compare a whole sequence at once.
    std::vector<std::uint32_t> Codes() const
    {
        std::vector<std::uint32_t> codes;
        for (const Message& m : messages)
            codes.push_back(m.code);
        return codes;
    }

protected:
    // The type is checked before the cast, and returning true marks the message as handled.
    bool event(QEvent* event) override
    {
        if (event->type() == gdi::WindowMessage::EventType()) {
            const auto* m = static_cast<gdi::WindowMessage*>(event);
            messages.push_back({m->Message(), m->WParam(), m->LParam()});
            return true;
        }
        return QWidget::event(event);
    }
};
