// The setup log as the tests expect it, read from setup_log.json beside this file: the one
// place that says which lines each road writes. GLOAMRIFT_SETUP_LOG_CONTRACT names the file.
#pragma once

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gloamrift {

class SetupLogContract {
public:
    static const SetupLogContract& shared() {
        static const SetupLogContract contract(GLOAMRIFT_SETUP_LOG_CONTRACT);
        return contract;
    }

    // The line named `name` with each {placeholder} filled from `values`; a placeholder
    // without a value is an error of the test.
    std::string line(std::string_view name, const std::map<std::string, std::string>& values) const {
        std::string text = json_.at("lines").at(std::string(name)).get<std::string>();
        std::string filled;
        for (size_t at = 0; at < text.size();) {
            const size_t open = text.find('{', at);
            if (open == std::string::npos) {
                filled += text.substr(at);
                break;
            }
            const size_t close = text.find('}', open);
            filled += text.substr(at, open - at);
            const std::string placeholder = text.substr(open + 1, close - open - 1);
            const auto value = values.find(placeholder);
            if (value == values.end()) throw std::invalid_argument("no value for {" + placeholder + "}");
            filled += value->second;
            at = close + 1;
        }
        return filled;
    }

    // The lines of `road`, in order, each filled from `values`.
    std::vector<std::string> road(std::string_view name, const std::map<std::string, std::string>& values) const {
        std::vector<std::string> lines;
        for (const auto& entry : json_.at("roads").at(std::string(name))) {
            const std::string entry_name = entry.get<std::string>();
            if (json_.at("roads").contains(entry_name)) {
                for (std::string& line : road(entry_name, values)) lines.push_back(std::move(line));
            } else {
                lines.push_back(line(entry_name, values));
            }
        }
        return lines;
    }

private:
    explicit SetupLogContract(const char* path) {
        std::ifstream file(path);
        if (!file) throw std::runtime_error(std::string("cannot read ") + path);
        json_ = nlohmann::json::parse(file);
    }

    nlohmann::json json_;
};

}  // namespace gloamrift
