/*
 * Only stores its three arguments; image and dialogs are referenced, not owned.
 */
#include "widgets/page_context.h"

#include <QWidget>

namespace lumivox {

PageContext::PageContext(SettingsImage& image, Dialogs& dialogs, QWidget* pageArea)
    : image_(image), dialogs_(dialogs), pageArea_(pageArea)
{
}

}  // namespace lumivox
