#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Format.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace platform {

// A text element that shows a string-table text by id and follows the table's language while
// enabled. Manager is a single-instance string table: Instance(), GetString(id),
// CurrentLanguageType() and an OnChangeLanguageType event of Language. The font follows the
// language through one slot per language (an empty slot keeps the element's own font).
template <class Manager, class Language, size_t FontSlots>
class LocalizedTextBase : public Behaviour {
public:
    int32_t StringNumber = 0;
    // Above 0: the text is a format with the whole of _stringParam as its arguments.
    int32_t _stringParamLength = 0;
    std::vector<std::string> _stringParam;
    std::vector<std::shared_ptr<Font>> _fonts = std::vector<std::shared_ptr<Font>>(FontSlots);

    bool autoLocalization() const { return _autoLocalization; }
    void SetAutoLocalization(bool on) {
        if (on == _autoLocalization) return;
        _autoLocalization = on;
        if (on) {
            RefreshText();
            Subscribe();
        } else {
            Unsubscribe();
        }
    }

    // The array is never grown: an index outside it (negative included) is refused.
    bool SetStringParam(int idx, std::string value) {
        if (idx < 0 || idx >= static_cast<int>(_stringParam.size())) return false;
        _stringParam[idx] = std::move(value);
        return true;
    }
    std::string GetStringParam(int idx) const {
        return idx >= 0 && idx < static_cast<int>(_stringParam.size()) ? _stringParam[idx] : std::string();
    }

    void OnEnable() override {
        if (!_autoLocalization) return;
        RefreshText();
        Subscribe();
    }
    void OnDisable() override {
        if (_autoLocalization && ManagerExists()) Unsubscribe();
    }

    virtual void RefreshText() {
        if (Manager* m = Manager::Instance()) Show(m->CurrentLanguageType());
    }
    virtual void SetText(const std::string& strValue) {
        EnsureInit();
        if (Text* t = _text.get()) t->SetText(strValue);
    }
    virtual void SetFont(Language languageType) {
        EnsureInit();
        Text* t = _text.get();
        if (!t) return;
        size_t slot = static_cast<size_t>(languageType);
        t->font = slot < _fonts.size() && _fonts[slot] ? _fonts[slot] : _defaultFont;
    }

protected:
    LocalizedTextBase() = default;

    virtual void Init() {
        _init = true;
        _text = gameObject()->template GetComponent<Text>();
        if (Text* t = _text.get()) _defaultFont = t->font;
    }
    virtual void OnChangeLanguageType(Language languageType) { Show(languageType); }

    bool _autoLocalization = true;
    bool _init = false;
    Ref<Text> _text;
    std::shared_ptr<Font> _defaultFont;

private:
    static bool ManagerExists() {
        if constexpr (requires { Manager::CheckInstance(); })
            return Manager::CheckInstance();
        else
            return Manager::IsCreateSingleton();
    }
    void EnsureInit() {
        if (!_init) Init();
    }
    void Show(Language languageType) {
        Manager* m = Manager::Instance();
        if (!m) return;
        std::string text = m->GetString(StringNumber);
        if (_stringParamLength > 0) {
            std::vector<FormatArg> args(_stringParam.begin(), _stringParam.end());
            if (FormatResult r = FormatComposite(text, args)) text = std::move(r.text);
        }
        SetText(text);
        SetFont(languageType);
    }
    Delegate<void(Language)> Handler() {
        return Delegate<void(Language)>::Bind(this, &LocalizedTextBase::OnChangeLanguageType);
    }
    void Subscribe() {
        if (Manager* m = Manager::Instance()) m->OnChangeLanguageType += Handler();
    }
    void Unsubscribe() {
        if (Manager* m = Manager::Instance()) m->OnChangeLanguageType -= Handler();
    }
};

}  // namespace platform
