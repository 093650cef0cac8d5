#pragma once

class PreviewPaneFactory;

// The preview library, loaded on its first use: from lib/vellumark/ beside the installed program,
// or from the build folder as built there. Throws OsError with the reason when it cannot be used.
PreviewPaneFactory *previewPaneFactory();
