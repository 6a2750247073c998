// The one tooltip control that every controller object shares (CDerOdeect::m_pToolTip).
#pragma once

// Makes the shared control on the host window when there is none and switches it on. Raises a text
// when it cannot be allocated or created; a control that could not be created stays, and tools added
// to it later fail.
void MakeSharedToolTip();
