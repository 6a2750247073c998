// Every test starts with a fresh engine and releases it afterwards, so counters and caches of one test
// never leak into another.
#pragma once

#include "text/FontEngine.h"

#include <gtest/gtest.h>

#include <string>

class TextTest : public ::testing::Test {
protected:
    void TearDown() override { text::FontEngine::shutdown(); }

    static text::FontEngine& engine() { return text::FontEngine::instance(); }
    static text::Font& font(const std::string& face, int height, int weight = 400, bool italic = false) {
        return engine().font({face, height, weight, italic});
    }
    static int width(text::Font& f, const std::string& s) { return f.measure(s).cx; }
};
