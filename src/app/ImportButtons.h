#pragma once

namespace kvor {

class MainContext;
class TStudyTab;

// The imported-data buttons of a tab. Each dialog is modal and freed when closed; on OK the
// text-file and clipboard dialogs commit their pairs to the tab.
void AImportButtonClick(TStudyTab& tab, MainContext& context);
void APasteButtonClick(TStudyTab& tab, MainContext& context);
void PVIButtonClick(TStudyTab& tab, MainContext& context);

} // namespace kvor
