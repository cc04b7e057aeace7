#pragma once
// An editor annotation that marks a field as optional.

/// Field annotation read only by the editor: the field may be left unset.
struct OptionalAttribute {};
