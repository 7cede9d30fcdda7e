#include <gtest/gtest.h>

#include <cstdint>

#include "shell/preview_request.h"

namespace gloamrift {
namespace {

TEST(PreviewRequest, ScreenKeepsLettersAndDigitsAndReadsThePercentage) {
    struct Case {
        const char* value;
        const char* screen;
        std::uint32_t pct;
    };
    for (const Case& c : {
             Case{"license", "license", 0},
             Case{"progress:75", "progress", 75},
             Case{"progress:+75", "progress", 75},
             Case{"progress:0075", "progress", 75},
             Case{"progress:4294967295", "progress", 4294967295u},
             Case{"progress:4294967296", "progress", 0},
             Case{"progress:99999999999999999999", "progress", 0},
             Case{"progress:abc", "progress", 0},
             Case{"progress:", "progress", 0},
             Case{"progress:+", "progress", 0},
             Case{"progress:-5", "progress", 0},
             Case{"progress:++5", "progress", 0},
             Case{"progress: 5", "progress", 0},
             Case{"progress:5 ", "progress", 0},
             Case{"progress:5:6", "progress", 0},
             Case{"dest;alert(1)", "destalert1", 0},
             Case{"done');fetch('x", "donefetchx", 0},
             Case{"Pr0 gr\xc3\xa9ss", "Pr0grss", 0},
             Case{"", "", 0},
             Case{":50", "", 50},
         }) {
        const ScreenRequest request = parse_screen_request(c.value);
        EXPECT_EQ(request.screen, c.screen) << c.value;
        EXPECT_EQ(request.pct, c.pct) << c.value;
    }
}

TEST(PreviewRequest, CaptureSplitsAtTheFirstBarAndReadsTheDelay) {
    struct Case {
        const char* value;
        const char* file;
        std::uint64_t delay_ms;
    };
    for (const Case& c : {
             Case{"C:\\shots\\a.png", "C:\\shots\\a.png", 4000},
             Case{"a.png|0", "a.png", 0},
             Case{"a.png|+250", "a.png", 250},
             Case{"a.png|18446744073709551615", "a.png", 18446744073709551615ull},
             Case{"a.png|18446744073709551616", "a.png", 4000},
             Case{"a.png|-5", "a.png", 4000},
             Case{"a.png|5s", "a.png", 4000},
             Case{"a.png|", "a.png", 4000},
             Case{"a.png|1|2", "a.png", 4000},
             Case{"\"a b\".png|10", "\"a b\".png", 10},
             Case{"%TEMP%\\a.png", "%TEMP%\\a.png", 4000},
             Case{"|10", "", 10},
             Case{"", "", 4000},
         }) {
        const CaptureRequest request = parse_capture_request(c.value);
        EXPECT_EQ(request.file, c.file) << c.value;
        EXPECT_EQ(request.delay_ms, c.delay_ms) << c.value;
    }
}

TEST(PreviewRequest, ScriptCarriesNameAndPercentageTwiceEach) {
    EXPECT_EQ(screen_script({"progress", 75}),
              "(function t(){ if(!window.__setup) return setTimeout(t,100); var s=window.__setup; "
              "if('progress'==='license'){var c=document.querySelector('#lic-ok'); c.checked=true; "
              "c.onchange({target:c});} s.show('progress'); if(75) s.setPct(75,'Awakening the Starborn'); })()");
    EXPECT_NE(screen_script({"license", 0}).find("if('license'==='license')"), std::string::npos);
    EXPECT_NE(screen_script({"license", 0}).find("if(0) s.setPct(0,"), std::string::npos);
}

}  // namespace
}  // namespace gloamrift
