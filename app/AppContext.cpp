/*
 * Hands out one process-wide AppContext, created on first use.
 */
#include "app/AppContext.h"

namespace keylume {

AppContext& GetAppContext() {
    static AppContext context;
    return context;
}

}  // namespace keylume
