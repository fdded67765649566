/*
 * Turns a textual path into steps and walks them down a node tree. Both public functions go
 * through splitPath, so a path that passes checkNodePath can fail in findNodeByPath only because
 * of the tree. The whole path is parsed before the first node is looked at.
 */
#include "host/NodePath.h"

#include <charconv>
#include <vector>

#include "engine/Node.h"

namespace host {

namespace {

struct Step {
    bool byIndex = false;
    long value = 0;  // the tag, or the index
    std::string text;
};

// False for an empty step, a bare "#", trailing characters as in "2a", and a negative index. A
// negative tag is allowed: "-1" passes, "#-1" does not.
bool parseStep(const std::string& text, Step& step) {
    step.text = text;
    step.byIndex = !text.empty() && text[0] == '#';
    const char* begin = text.data() + (step.byIndex ? 1 : 0);
    const char* end = text.data() + text.size();
    if (begin == end) return false;
    auto result = std::from_chars(begin, end, step.value);
    if (result.ec != std::errc() || result.ptr != end) return false;
    return !(step.byIndex && step.value < 0);
}

bool splitPath(const std::string& path, std::vector<Step>& steps, std::string& error) {
    if (path.empty()) {
        error = "empty node path";
        return false;
    }
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // A leading, doubled or trailing slash yields an empty text here, which parseStep rejects:
        // "2/" fails on its second step.
        const std::string text = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Step step;
        if (!parseStep(text, step)) {
            error = "bad step '" + text + "' in node path '" + path + "' (a tag or #index)";
            return false;
        }
        steps.push_back(step);
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

std::string checkNodePath(const std::string& path) {
    std::vector<Step> steps;
    std::string error;
    splitPath(path, steps, error);
    return error;
}

engine::Node* findNodeByPath(engine::Node* root, const std::string& path, std::string& error) {
    std::vector<Step> steps;
    if (!splitPath(path, steps, error)) return nullptr;
    if (!root) {
        error = "no running scene";
        return nullptr;
    }
    engine::Node* node = root;
    std::string walked;
    for (const Step& step : steps) {
        const auto& children = node->getChildren();
        engine::Node* next = nullptr;
        if (step.byIndex) {
            // An index past the end leaves `next` null: "#3" among three children finds nothing.
            if (static_cast<size_t>(step.value) < children.size()) next = children[static_cast<size_t>(step.value)];
        } else {
            for (engine::Node* child : children) {
                if (child->getTag() == step.value) {
                    next = child;
                    break;
                }
            }
        }
        // Extended before the null check so the error includes the failing step: "2/5/#0" with no
        // child tagged 5 reports "2/5".
        walked += (walked.empty() ? "" : "/") + step.text;
        if (!next) {
            error = "no node at '" + walked + "'";
            return nullptr;
        }
        node = next;
    }
    return node;
}

}  // namespace host
