/* Keeps the front library non-empty while it has no units of its own. */
int quon_front_placeholder;
