/* Keeps the core library non-empty while it has no units of its own. */
int quon_core_placeholder;
