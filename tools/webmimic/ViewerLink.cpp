/*
 * Judges each message of a connection and returns what is to be done, leaving sending and closing
 * to the caller. Until a valid hello has come, each text message is taken for one and a bad one
 * asks for the close; later ones are parsed as input events.
 */
#include "ViewerLink.h"

#include "Sessions.h"

#include "JsonText.h"

#include <nlohmann/json.hpp>

namespace webmimic {
namespace {

std::string reply(std::string_view type, std::string_view error) {
    return jsonText(nlohmann::json{{"t", type}, {"error", error}});
}

bool validHello(std::string_view text, const std::string& csrf) {
    if (text.size() > kMaxInputBytes)
        return false;
    // The last argument turns exceptions off: malformed text gives a discarded value, which fails
    // the object test below.
    const nlohmann::json hello = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!hello.is_object() || hello.size() != 2)
        return false;
    const auto type = hello.find("t");
    if (type == hello.end() || *type != "hello")
        return false;
    const auto token = hello.find("csrf");
    return token != hello.end() && token->is_string() && sameSecret(token->get<std::string>(), csrf);
}

} // namespace

ViewerLink::Step ViewerLink::onMessage(std::string_view text, bool binary, MimicSize size) {
    Step step;
    if (binary) {
        step.close = true;
        return step;
    }
    if (!m_greeted) {
        m_greeted = validHello(text, m_csrf);
        step.close = !m_greeted;
        return step;
    }
    auto event = parseInput(text, size);
    // Parsing comes before the role, so a viewer's malformed message gets the reason, not the
    // refusal.
    if (const auto* why = std::get_if<std::string>(&event))
        step.reply = reply("error", *why);
    else if (m_role != Role::Operator)
        step.reply = reply("refused", "only operators can select or move views");
    else
        step.input = std::get<InputEvent>(event);
    return step;
}

} // namespace webmimic
