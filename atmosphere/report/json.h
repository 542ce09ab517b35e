// A report as JSON: one object {"variante" or "profil", "couches": [...],
// "tailles": [{"taille", "tgoutte", "couches": [...], "total": {...}}]}, each
// layer and total an object of the cells that hold something, under the
// layout's keys; numbers exact (a size not read has neither "taille" nor
// "tgoutte"). "variante" is the number of the built-in variant, "profil" the
// name of the profile file the column came from.
#pragma once

#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/output.h"
#include "atmosphere/report/rows.h"

namespace atmosphere::report {

class JsonWriter : public RowWriter {
public:
    JsonWriter(Output& out, ProfileSource source) : out_(out), source_(std::move(source)) {}

    NumberStyle Numbers() const override { return {NumberStyle::Exact, '.'}; }
    void Begin(const Layout& layout) override;
    void LayerRow(const Row& row) override;
    void SizeBegin(const std::optional<Size>& size) override;
    void SizeRow(const Row& row, bool total) override;
    void End() override;

private:
    void String(std::string_view text);
    // An object of the cells from `first` on that hold something.
    void Object(const Row& row, std::size_t first);
    void CloseLayers();
    void OpenSizes();

    Output& out_;
    const ProfileSource source_;
    const Layout* layout_ = nullptr;
    bool layersOpen_ = false;
    bool sizesOpen_ = false;
    bool firstSize_ = true;
    const char* separator_ = "";
};

}  // namespace atmosphere::report
