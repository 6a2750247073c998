// One browser's live connection to a mimic, message by message, before anything of it goes to the
// worker: the first message must be {"t":"hello","csrf":TOKEN} with the session's anti-forgery token
// (else the connection closes); after it, events (BrowserInput.h) from operators go on, those of
// viewers are refused, bad ones answered with the reason. Binary messages close the connection.
#pragma once

#include "Accounts.h"
#include "BrowserInput.h"

#include <optional>
#include <string>
#include <string_view>

namespace webmimic {

class ViewerLink {
public:
    ViewerLink(std::string csrf, Role role) : m_csrf(std::move(csrf)), m_role(role) {}

    struct Step {
        std::optional<std::string> reply; // a text message back to the page
        std::optional<InputEvent> input;  // an event for the worker
        bool close = false;               // the connection ends (policy violation)
    };
    Step onMessage(std::string_view text, bool binary, MimicSize size);
    bool greeted() const { return m_greeted; }

private:
    std::string m_csrf;
    Role m_role;
    bool m_greeted = false;
};

} // namespace webmimic
