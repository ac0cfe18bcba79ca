#pragma once
// EditorContext: what the description language reads while the editor evaluates a
// description — the simulated window as it is when the context is made (no design
// offsets: the editor shows the run-time window) and the document's named regions. A missing
// named region is not a modal box here: its message is collected, and evaluation goes
// on as the language prescribes. A named region's own description is evaluated with a
// context that sees only the named regions before it, so no chain of names can loop.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <optional>

#include "fixed_window_context.h"
#include "gdi/owned_region.h"
#include "named_regions.h"
#include "simulated_window.h"

class EditorContext : public FixedWindowContext {
public:
    // Sees named.items[0, visibleNamed); the objects must outlive the context.
    EditorContext(const SimulatedWindow& window, const NamedRegions& named, std::filesystem::path baseFolder,
                  size_t visibleNamed);

    bool FindExternalRegion(const std::string& upperName, HRGN& region, int32_t& width,
                            int32_t& height) override;
    // Collects text ("External region NAME not found").
    void ShowMessage(const std::string& text) override { messages_.push_back(text); }

    const std::vector<std::string>& messages() const { return messages_; }

private:
    const SimulatedWindow& window_;
    const NamedRegions& named_;
    std::filesystem::path baseFolder_;
    size_t visible_;
    // Each named region is built once per context, at its first use, and every use gets
    // a copy: one evaluation sees one window, and a description that names a region many
    // times (or a chain that does) stays linear.
    std::vector<std::optional<OwnedRegion>> kept_;
    std::vector<std::string> messages_;
};
