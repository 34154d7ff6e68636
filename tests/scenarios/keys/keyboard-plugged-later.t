# A keyboard plugged in while the program runs is grabbed and its keys are
# handled: F gives B, A passes.
record:
	<record code="70" type="1" repeat="1" name="F" group="B">
		<item code="66" state="0" delay="0" name="B" />
	</record>
type:
	plug
	tap f
	tap a
expect:
	b down
	b up
	a down
	a up
