// A report as JSON: one object {"variante" or "profil", "couches": [...],
// "tailles": [{"taille", "tgoutte", "couches": [...], "total": {...}}]}, each
// layer and total an object of the cells that hold something, under the
// layout's keys; numbers exact (a size not read has neither "taille" nor
// "tgoutte"). "variante" is the number of the built-in variant, "profil" the
// name of the profile file the column came from. A report of several
// sources is an array of such objects, one per source, in order.
#pragma once

#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/output.h"
#include "atmosphere/report/rows.h"

#include <string>
#include <string_view>

namespace atmosphere::report {

class JsonWriter : public RowWriter {
public:
    // `several`: the report holds several sources (an array of objects).
    JsonWriter(Output& out, ProfileSource source, bool several = false)
        : out_(out), source_(std::move(source)), several_(several)
    {
    }

    NumberStyle Numbers() const override { return {NumberStyle::Exact, '.'}; }
    void Begin(const Layout& layout) override;
    void LayerRow(const Row& row) override;
    // A size's object, from its "{" on.
    void SizeText(const std::optional<Size>& size, const SizeRows& rows, std::string& text) const override;
    void WriteSize(std::string_view text) override;
    void NextSource(const ProfileSource& source) override;
    void End() override;

private:
    // Appends a JSON string to `text`.
    static void String(std::string& text, std::string_view value);
    // Appends an object of the cells from `first` on that hold something.
    void Object(std::string& text, const Row& row, std::size_t first) const;
    void CloseLayers();
    void OpenSizes();
    // A source's object, from its "{" on; then to its "}".
    void OpenObject();
    void CloseObject();

    Output& out_;
    ProfileSource source_;
    const bool several_;
    const Layout* layout_ = nullptr;
    bool layersOpen_ = false;
    bool sizesOpen_ = false;
    bool firstSize_ = true;
    const char* separator_ = "";
    std::string scratch_;
};

}  // namespace atmosphere::report
