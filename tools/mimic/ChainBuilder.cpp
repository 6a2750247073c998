#include "ChainBuilder.h"

#include "Fields.h"

namespace mimic {
namespace {

std::string createMeaning(int result) {
    switch (result) {
    case -1:
        return "the host window has no handle";
    case -2:
        return "the key is incomplete";
    case -3:
        return "the parameter view exists already";
    case -4:
        return "there is no tooltip control or the parameter view could not be made";
    case -5:
        return "the address belongs to a controller of another type name";
    default:
        return "unexpected result";
    }
}

std::string addViewMeaning(int result) {
    switch (result) {
    case 0:
        return "the parameter view could not be made";
    case -1:
        return "no controller has the address, or the view number does not follow the one before";
    case -2:
        return "the parameter view does not exist";
    case -3:
        return "the key and the description do not fit together";
    case -4:
        return "the view refused its description";
    case -5:
        return "there is no view for its kind";
    case -6:
        return "the controller's parameter list is full (" + std::to_string(kMaxParametersPerController) +
               " parameters)";
    default:
        return "unexpected result";
    }
}

std::string label(const char* table, int row, const ParmViewKey& key) {
    return std::string(table) + " row " + std::to_string(row) + " (" + key.text() + ")";
}

// The row a parameter view came from: its settings row, else its first view's.
std::string parmViewLabel(const ParmView& parmView) {
    if (parmView.settings.row > 0)
        return label("PARMVIEW", parmView.settings.row, parmView.key);
    return label(g_dbDerOde, parmView.views.front().row, parmView.key);
}

class Builder {
public:
    Builder(CDerOdeect& head, const Mimic& mimic) : m_head(head), m_mimic(mimic) {}

    BuildOutcome run() {
        for (const ParmView& parmView : m_mimic.parmViews)
            if (!create(parmView, parmView.key.toApplKey(), parmView.views))
                return std::move(m_outcome);
        for (const ParmView& parmView : m_mimic.parmViews)
            applySettings(parmView, parmView.key.toApplKey());
        if (!m_mimic.boolOn.empty())
            m_head.SetBoolText(m_mimic.boolOn.c_str(), m_mimic.boolOff.c_str());
        collectSymbolProblems();
        return std::move(m_outcome);
    }

    BuildOutcome remake(const ParmView& parmView, const APPLKEY& key, const std::vector<StoredView>& views) {
        if (create(parmView, key, views))
            applySettings(parmView, key);
        return std::move(m_outcome);
    }

private:
    bool create(const ParmView& parmView, APPLKEY key, const std::vector<StoredView>& views) {
        if (const int result = m_head.Create(key); result <= 0) {
            m_outcome.errors.push_back(parmViewLabel(parmView) +
                                       ": the library did not make the parameter view: " +
                                       std::to_string(result) + ", " + createMeaning(result));
            return false;
        }
        for (const StoredView& view : views) {
            DERODEECT obj = view.obj;
            const int result = m_head.AddNewView(obj, key, 1, 0);
            if (result != view.obj.byViewNo) {
                m_outcome.errors.push_back(label(g_dbDerOde, view.row, parmView.key) + " view " +
                                           std::to_string(view.obj.byViewNo) +
                                           ": the library did not add the view: " + std::to_string(result) +
                                           ", " + addViewMeaning(result));
                return false;
            }
        }
        return true;
    }

    void applySettings(const ParmView& parmView, const APPLKEY& key) {
        const ParmViewSettings& settings = parmView.settings;
        const std::string where = parmViewLabel(parmView);
        if (!settings.title.empty() && m_head.SetParmCoordTitle(key, settings.title.c_str()) != 1)
            m_outcome.errors.push_back(where + ": title: the library did not take the title");
        if (settings.linkRef != 0)
            m_head.SetMimicRef(key, settings.linkRef, settings.linkMimic.c_str());
        if (settings.frame)
            frame(parmView, where);
        const unsigned flags =
            settings.flags & (kWarningFlag | kErrorFlag) ? settings.flags : settings.flags | kWaitingFlag;
        if (settings.flags != 0 && m_head.SetParmCoordFlags(key, flags) != 0)
            m_outcome.errors.push_back(where + ": flags: the library did not take " +
                                       flagNames(settings.flags));
    }

    // The library frames the first parameter view of the mimic in the first element with a type name;
    // in a chain built in key order that is the mimic's first parameter view of that type name.
    void frame(const ParmView& parmView, const std::string& where) {
        const ParmView* first = firstOfType(parmView.key.typeName);
        if (first != &parmView) {
            m_outcome.errors.push_back(
                where + ": frame: parameter views are framed by type name, so only the first " +
                parmView.key.typeName + " of the mimic (" + first->key.text() +
                ") can have a frame of its own");
            return;
        }
        m_head.SetParmViewFrame(1, parmView.key.typeName.c_str(), parmView.key.mimic.c_str());
    }

    const ParmView* firstOfType(const std::string& typeName) const {
        for (const ParmView& candidate : m_mimic.parmViews)
            if (candidate.key.typeName == typeName)
                return &candidate;
        return nullptr;
    }

    void collectSymbolProblems() {
        CString files;
        if (m_head.GetLastError(1, files) <= 0)
            return;
        std::string text = static_cast<const char*>(files);
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            if (end > start)
                m_outcome.warnings.push_back("symbol file " + text.substr(start, end - start) +
                                             " not found: drawn as the platform's logo");
        }
    }

    CDerOdeect& m_head;
    const Mimic& m_mimic;
    BuildOutcome m_outcome;
};

} // namespace

BuildOutcome buildChain(CDerOdeect& head, const Mimic& mimic) {
    return Builder(head, mimic).run();
}

BuildOutcome remakeParmView(CDerOdeect& head, const Mimic& mimic, const ParmView& parmView,
                            const APPLKEY& key, const std::vector<StoredView>& views) {
    return Builder(head, mimic).remake(parmView, key, views);
}

} // namespace mimic
